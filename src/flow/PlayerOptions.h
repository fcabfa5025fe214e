#pragma once
// The player's own setup of the game: volumes, look sensitivity, UI scale, the window, the touch
// controls and rebound controls. Kept in the settings store under "Option." keys, apart from the
// save slots, so starting a new game or loading one never changes them.

#include <string>

#include "engine/input/InputBindings.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

struct PlayerOptions {
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    float mouseSensitivity = 1.0f;
    float stickSensitivity = 1.0f;
    bool invertMouse = false;
    bool invertStick = false;
    float uiScale = 1.0f;
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool touchControls = false;  ///< show the touch controls on a desktop (the HUD reads the key)
};

namespace option_keys {
inline constexpr const char* kMasterVolume = "Option.MasterVolume";
inline constexpr const char* kMusicVolume = "Option.MusicVolume";
inline constexpr const char* kEffectsVolume = "Option.EffectsVolume";
inline constexpr const char* kMouseSensitivity = "Option.MouseSensitivity";
inline constexpr const char* kStickSensitivity = "Option.StickSensitivity";
inline constexpr const char* kInvertMouse = "Option.InvertMouse";
inline constexpr const char* kInvertStick = "Option.InvertStick";
inline constexpr const char* kUiScale = "Option.UiScale";
inline constexpr const char* kFullscreen = "Option.Fullscreen";
inline constexpr const char* kWindowWidth = "Option.WindowWidth";
inline constexpr const char* kWindowHeight = "Option.WindowHeight";
inline constexpr const char* kTouchControls = "Option.TouchControls";
/// "Option.Bind.Jump.positive", "Option.Bind.Horizontal.negative", "Option.Bind.Key.e": the
/// part's whole control list ("space, gamepad a").
std::string Binding(const std::string& name, bool key, bool negative);
}  // namespace option_keys

inline constexpr float kMinUiScale = 0.75f,
                       kMaxUiScale = 1.25f;  // the largest at which a full-screen window still fits
inline constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 5.0f;

/// Reads the stored options; values out of range are clamped with one log line each.
PlayerOptions LoadOptions(engine::World& world, const engine::SettingsStore& store);
void StoreOptions(engine::SettingsStore& store, const PlayerOptions& options);
/// Applies the options to the world's audio, input, GUI and window at once.
void ApplyOptions(engine::World& world, const PlayerOptions& options);

/// The stored rebindings laid over `defaults` (unknown control names logged and skipped).
engine::InputBindings StoredBindings(engine::World& world, const engine::SettingsStore& store,
                                     engine::InputBindings defaults);
/// Stores every part of `bindings` that differs from `defaults`, and forgets the others.
void StoreBindings(engine::SettingsStore& store, const engine::InputBindings& bindings,
                   const engine::InputBindings& defaults);
/// The bindings of content/input.json.
engine::InputBindings DefaultBindings(engine::World& world);

}  // namespace game
