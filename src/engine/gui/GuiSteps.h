#pragma once

namespace engine {

class ScriptRunner;

/// Adds the GUI steps to a script runner:
///   { "click": "Next" }   presses and releases the pointer on the centre of the control that
///                         the last frame drew with exactly that text (two frames);
///   { "clickPicture": "ItemMail" }   the same on the control that shows that picture;
///   { "tap": "+", "for": 0.5 }  a finger on the centre of the control (or the picture, by its
///                         name) that the last frame drew, for that long (one frame by default);
///   { "expectGui": "Game Over" }, { "expectGui": "Game Over", "shown": false }
///                         checks that a control with that text is (not) on screen.
/// Both compare with what the immediate-mode GUI and the canvases drew in the last frame, and
/// on failure list what was drawn.
void AddGuiSteps(ScriptRunner& runner);

}  // namespace engine
