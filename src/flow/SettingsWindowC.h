#pragma once
// SettingsWindowC: the settings window, on a persistent object the host makes. F10, the title's
// and the in-game menu's "Settings" buttons open it. The "Options" page sets the volumes, look
// sensitivity and invert, UI scale, fullscreen and window size and the touch controls; the
// "Controls" page rebinds every entry and key of content/input.json for keyboard, mouse and
// gamepad (press the new control; one already in use swaps places with the old one) and resets
// them. Every change applies at once and is stored (PlayerOptions.h). Opened while play runs it
// pauses the game until closed.

#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputBindings.h"
#include "engine/input/Rebinding.h"
#include "engine/scene/Component.h"
#include "flow/PlayerOptions.h"

namespace engine {
class Gui;
class SettingsStore;
}  // namespace engine

namespace game {

class SettingsWindowC : public engine::Component {
public:
    bool show = false;
    int page = 0;         ///< 0 options, 1 controls
    int firstRow = 0;     ///< first binding row shown on the controls page
    int listening = -1;   ///< the binding slot waiting for a press, or -1
    std::string message;  ///< what the last rebinding did
    engine::vec2 nativeSize{640, 480};

    PlayerOptions options;

    static constexpr int kWindowId = 0x5E77;
    static constexpr int kRowsPerPage = 8;

    void Open();
    void Close();
    void Toggle();
    /// Stores and applies `options`.
    void Commit();
    /// Back to the controls of content/input.json.
    void ResetBindings();
    /// Binds `control` to the slot `slot` (an index into SlotsOf of the bindings in use).
    void Bind(int slot, engine::Control control);

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<SettingsWindowC>& t);

private:
    void DrawOptions(engine::Gui& gui);
    void DrawControls(engine::Gui& gui);
    engine::SettingsStore* Store();

    bool pausedHere_ = false;
    engine::InputBindings defaults_;
};

/// Opens the world's settings window, if it has one.
void OpenSettingsWindow(engine::World& world);
/// Makes the settings window's persistent object (the host does, once per world).
SettingsWindowC& AddSettingsWindow(engine::World& world);

}  // namespace game
