#pragma once

// The physical controls the input layer knows: keyboard keys, mouse buttons, gamepad buttons
// (all digital), and the analog sources (mouse motion and wheel, gamepad sticks and triggers).
//
// Every control has one text name, used by content/input.json, by scripts and by the
// string overloads of Input. Key names are the lower-case names players of such games know:
// "a".."z", "0".."9", "f1".."f12", "space", "return", "escape", "tab", "backspace", "delete",
// "insert", "home", "end", "page up", "page down", "up", "down", "left", "right",
// "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "caps lock",
// "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`", keypad "[0]".."[9]" and "enter".
// Mouse buttons are "mouse 0" (left), "mouse 1" (right), "mouse 2" (middle), "mouse 3", "mouse 4".
// Gamepad buttons are "gamepad a", "gamepad b", "gamepad x", "gamepad y", "gamepad back",
// "gamepad guide", "gamepad start", "gamepad left stick", "gamepad right stick",
// "gamepad left shoulder", "gamepad right shoulder", "gamepad dpad up", "gamepad dpad down",
// "gamepad dpad left", "gamepad dpad right" (positions of an Xbox-style pad).
//
// Keys are physical positions (scan codes): "w" is the key where W sits on a US layout.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash,
    BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);
inline constexpr int kMouseButtonCount = 5;

/// Gamepad buttons in the order of SDL's game-controller buttons.
// clang-format off
enum class GamepadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// clang-format on

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

/// Gamepad analog axes, sticks reported with right and up positive (-1..1), triggers 0..1.
// clang-format off
enum class GamepadAxis : std::uint8_t {
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
    Count
};
// clang-format on

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

/// A digital control: an index into one flat table of keys, then mouse buttons, then gamepad
/// buttons, so the per-frame bookkeeping is a single loop over all of them.
struct Control {
    std::uint16_t index = 0;

    static constexpr Control Of(Key key) { return {static_cast<std::uint16_t>(key)}; }
    static constexpr Control OfMouse(int button) { return {static_cast<std::uint16_t>(kKeyCount + button)}; }
    static constexpr Control Of(GamepadButton button) {
        return {static_cast<std::uint16_t>(kKeyCount + kMouseButtonCount + int(button))};
    }
    friend bool operator==(Control, Control) = default;
};

inline constexpr int kPhysicalControlCount = kKeyCount + kMouseButtonCount + kGamepadButtonCount;

/// Analog sources an axis can read. Mouse sources are per-frame deltas (pixels, up and right
/// positive; the wheel in notches, away from the player positive).
// clang-format off
enum class AnalogSource : std::uint8_t {
    MouseX, MouseY, MouseWheel,
    GamepadLeftX, GamepadLeftY, GamepadRightX, GamepadRightY,
    GamepadLeftTrigger, GamepadRightTrigger,
};
// clang-format on

inline bool IsGamepadSource(AnalogSource source) {
    return source >= AnalogSource::GamepadLeftX;
}

/// The gamepad axis behind a gamepad source.
inline GamepadAxis GamepadAxisOf(AnalogSource source) {
    return static_cast<GamepadAxis>(int(source) - int(AnalogSource::GamepadLeftX));
}

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

/// Any digital control by name: a key, "mouse N" or "gamepad <button>".
std::optional<Control> ControlFromName(std::string_view name);
/// The name ControlFromName reads back; "" for an index past the physical controls.
std::string_view ControlName(Control control);

enum class ControlDevice : std::uint8_t { Keyboard, Mouse, Gamepad };
inline ControlDevice DeviceOf(Control control) {
    if (control.index < kKeyCount) return ControlDevice::Keyboard;
    return control.index < kKeyCount + kMouseButtonCount ? ControlDevice::Mouse : ControlDevice::Gamepad;
}

/// "mouse x", "mouse y", "mouse wheel", "gamepad left x", "gamepad left y", "gamepad right x",
/// "gamepad right y", "gamepad left trigger", "gamepad right trigger".
std::optional<AnalogSource> AnalogSourceFromName(std::string_view name);

}  // namespace engine
