#pragma once

// The table of named axes and buttons, as content/input.json describes it.
//
// Every entry is both an axis and a button (the way players of such games know "Horizontal"
// as an axis and also ask whether its keys are held). File format:
//
//   { "axes": [
//       { "name": "Horizontal",
//         "negative": ["a", "left"], "positive": ["d", "right", "gamepad dpad right"],
//         "sensitivity": 3, "gravity": 3, "snap": true,
//         "analog": [ { "source": "gamepad left x", "dead": 0.19, "sensitivity": 1 } ] },
//       { "name": "Mouse X", "analog": [ { "source": "mouse x", "sensitivity": 0.1 } ] },
//       { "name": "Jump", "positive": ["space", "gamepad a"] } ],
//     "keys": { "e": ["gamepad right shoulder"], "q": [] } }
//
// `positive` / `negative` list digital controls by name (see Controls.h). `sensitivity` and
// `gravity` (units per second, default 3 each) and `snap` (default false) shape how the digital
// value moves; see Input. `analog` lists analog sources (Controls.h) with their own
// `sensitivity` (a multiplier, default 1) and `dead` zone (default 0.19 for gamepad sources,
// 0 for the mouse; gamepad sources only).
//
// `keys` names the keys the game reads directly, each with other controls that also count as
// that key (so a gamepad can talk, ride or open the menu); an empty list keeps it keyboard-only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Controls.h"

namespace engine {

struct AnalogBinding {
    AnalogSource source = AnalogSource::MouseX;
    float sensitivity = 1.0f;
    float dead = 0.0f;
};

struct AxisBinding {
    std::string name;
    std::vector<Control> positive;
    std::vector<Control> negative;
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = false;
    std::vector<AnalogBinding> analog;
};

/// Other controls that count as pressing `key`.
struct KeyAlias {
    Key key = Key::A;
    std::vector<Control> controls;
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<KeyAlias> keys;
};

/// Result of reading a bindings file: on failure `error` names the file and the JSON path
/// ("content/input.json: axes[2].positive[0]: unknown control \"lft shift\"").
struct InputBindingsResult {
    InputBindings bindings;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses bindings from JSON text; `source` names the text in error messages.
InputBindingsResult ParseInputBindings(std::string_view jsonText, std::string_view source);

/// Reads and parses a bindings file.
InputBindingsResult LoadInputBindings(const std::string& path);

}  // namespace engine
