/*
 * Translates between control names and flat control indices, in both directions. Lookups by name
 * go through one hash table filled on first use, while lookups by index read the name arrays
 * directly, so the order of those arrays must match the enums. KeyFromName is the general control
 * lookup narrowed to the keyboard range. Analog sources sit in a small list of their own, because
 * they are not digital controls and have no index in the flat table.
 */
#include "engine/input/Controls.h"

#include <array>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// In the order of Key.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "space", "return", "escape", "tab", "backspace", "delete", "insert", "home", "end",
    "page up", "page down",
    "up", "down", "left", "right",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "caps lock",
    "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\",
    "`",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "enter",
};
// clang-format on

constexpr std::array<std::string_view, kGamepadButtonCount> kGamepadButtonNames = {
    "gamepad a",
    "gamepad b",
    "gamepad x",
    "gamepad y",
    "gamepad back",
    "gamepad guide",
    "gamepad start",
    "gamepad left stick",
    "gamepad right stick",
    "gamepad left shoulder",
    "gamepad right shoulder",
    "gamepad dpad up",
    "gamepad dpad down",
    "gamepad dpad left",
    "gamepad dpad right",
};

constexpr std::array<std::pair<std::string_view, AnalogSource>, 9> kAnalogNames = {{
    {"mouse x", AnalogSource::MouseX},
    {"mouse y", AnalogSource::MouseY},
    {"mouse wheel", AnalogSource::MouseWheel},
    {"gamepad left x", AnalogSource::GamepadLeftX},
    {"gamepad left y", AnalogSource::GamepadLeftY},
    {"gamepad right x", AnalogSource::GamepadRightX},
    {"gamepad right y", AnalogSource::GamepadRightY},
    {"gamepad left trigger", AnalogSource::GamepadLeftTrigger},
    {"gamepad right trigger", AnalogSource::GamepadRightTrigger},
}};

// Together with std::equal_to<>, is_transparent lets find() take a string_view as it is, so a
// lookup builds no temporary std::string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Built once; names are looked up every frame by components that read keys by name.
const std::unordered_map<std::string, Control, NameHash, std::equal_to<>>& ControlsByName() {
    static const auto table = [] {
        std::unordered_map<std::string, Control, NameHash, std::equal_to<>> t;
        for (int k = 0; k < kKeyCount; ++k) t.emplace(kKeyNames[k], Control::Of(Key(k)));
        for (int b = 0; b < kMouseButtonCount; ++b) {
            // Builds "mouse 0" to "mouse 4", the same spellings ControlName returns, so a name
            // survives the round trip.
            t.emplace("mouse " + std::to_string(b), Control::OfMouse(b));
        }
        for (int b = 0; b < kGamepadButtonCount; ++b) {
            t.emplace(kGamepadButtonNames[b], Control::Of(GamepadButton(b)));
        }
        return t;
    }();
    return table;
}

}  // namespace

std::optional<Control> ControlFromName(std::string_view name) {
    const auto& table = ControlsByName();
    if (auto it = table.find(name); it != table.end()) return it->second;
    return std::nullopt;
}

std::string_view ControlName(Control control) {
    // Static strings, because the caller gets a view that must stay valid after the return.
    static const std::array<std::string, kMouseButtonCount> mouse = {"mouse 0", "mouse 1", "mouse 2", "mouse 3",
                                                                     "mouse 4"};
    // With 92 keys, 5 mouse buttons and 15 gamepad buttons, 0-91 are keys, 92-96 mouse and 97-111
    // gamepad. Index 97 gives 97 - 92 - 5 = 0, "gamepad a".
    const int i = control.index;
    if (i < kKeyCount) return kKeyNames[i];
    if (i < kKeyCount + kMouseButtonCount) return mouse[i - kKeyCount];
    if (i < kPhysicalControlCount) return kGamepadButtonNames[i - kKeyCount - kMouseButtonCount];
    return {};
}

std::optional<Key> KeyFromName(std::string_view name) {
    auto control = ControlFromName(name);
    // A valid name outside the keyboard, such as "mouse 0", is refused here.
    if (!control || control->index >= kKeyCount) return std::nullopt;
    return Key(control->index);
}

std::string_view KeyName(Key key) {
    // Indexes without a range check, so Key::Count must not be passed.
    return kKeyNames[static_cast<int>(key)];
}

std::optional<AnalogSource> AnalogSourceFromName(std::string_view name) {
    for (const auto& [sourceName, source] : kAnalogNames) {
        if (sourceName == name) return source;
    }
    return std::nullopt;
}

}  // namespace engine
