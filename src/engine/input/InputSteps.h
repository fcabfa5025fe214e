#pragma once

// The script runner's input steps; each needs the world's Input subsystem.
//
//   { "hold": "Vertical", "value": 1, "for": 2.0 }  holds an axis or button (or a key by name) at
//                                                   `value` (default 1) for that long; without
//                                                   "for" it stays held until "release"
//   { "release": "Jump" }                           ends an open-ended hold
//   { "press": "Jump" }                             presses a button (or a key) for one frame
//   { "key": "e" }, { "key": "left shift", "for": 1 }  presses a key for one frame or that long
//   { "pointer": [320, 240] }                       moves the mouse pointer
//   { "touch": [600, 60], "for": 0.5 }              a finger on that point, one frame by default
//   { "touch": [100, 100], "to": [100, 180], "for": 2 }  the finger slides to "to" meanwhile
//   { "touch": [...], "for": 2, "parallel": true }  the next steps start at once, while the
//                                                   finger stays down (several fingers at once)
//
// Positions are screen pixels from the bottom-left corner. Timed steps last the frames their
// input is held (at least one); "release" and "pointer" take no frame of their own.

namespace engine {

class ScriptRunner;

void AddInputSteps(ScriptRunner& runner);

}  // namespace engine
