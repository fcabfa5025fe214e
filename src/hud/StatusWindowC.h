#pragma once
// StatusWindowC: the immediate-mode status window on the player: level, base stats, experience,
// the experience still missing for the next level and the unspent status points, with a "+"
// button per stat while points are left. The key "c" (or an on-screen button) opens it while
// the game is not already paused, pausing it; closing resumes. It is drawn on the 640 × 480
// virtual screen and can be dragged by any part; opening brings a window dragged off screen
// back to where it started.

#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/scene/Component.h"

namespace engine {
class Gui;
}

namespace game {

class StatusC;

class StatusWindowC : public engine::Component {
public:
    bool show = false;
    engine::GuiStyle textStyle;   // captions
    engine::GuiStyle textStyle2;  // values
    engine::Asset<engine::GuiSkin> skin;
    engine::Rect windowRect{180, 170, 240, 320};
    engine::Rect originalRect{0, 0, 0, 0};  // windowRect as it was at start
    engine::vec2 nativeSize{640, 480};

    void OnOffMenu();
    /// Brings the window home when it lies off screen.
    void ResetPosition();

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<StatusWindowC>& t);

private:
    void DrawContents(engine::Gui& gui, StatusC& status);
};

}  // namespace game
