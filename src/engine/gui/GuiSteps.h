#pragma once

namespace engine {

class ScriptRunner;

/// Adds the GUI steps to a script runner. A control is named by its text, or by an object of
/// { "kind", "text", "picture", "rect": [x, y, w, h] in screen pixels, "virtualRect": [x, y, w, h] in the
/// 640 x 480 virtual screen }, every part given having to match:
///   { "click": "Next" }, { "click": { "picture": "SkillFireball" } }
///                         presses and releases the pointer on the centre of the control that
///                         the last frame drew (two frames); { "click": { "rect": [...] } }
///                         clicks the centre of that rectangle even where nothing is recorded;
///   { "tap": { "picture": "TouchAttack" }, "for": 0.5 }
///                         a finger on the centre of the control for that long (one frame by
///                         default), as touch controls are played;
///   { "expectGui": "Game Over" }, { "expectGui": { "picture": "TalkButton" }, "shown": false }
///                         checks that such a control is (not) on screen;
///   { "type": "75", "backspaces": 2 }
///                         types into the text field that has the keyboard (one frame).
/// "kind" names a control kind ("Button", "TextField", ...).
/// Both compare with what the immediate-mode GUI and the canvases drew in the last frame, and
/// on failure list what was drawn.
void AddGuiSteps(ScriptRunner& runner);

}  // namespace engine
