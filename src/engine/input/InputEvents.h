#pragma once

// Engine-internal bridge between SDL and Input; only the window's event loop and Input use it.
// Game code reads Input and never sees these calls.

#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

/// Feeds one SDL event to `input`: keys (by scan code, repeats ignored), mouse motion, buttons
/// and wheel (flipped to the bottom-left origin), fingers, game controllers (opened when plugged
/// in, closed when removed) and window size changes. Other events are ignored.
void HandleInputEvent(Input& input, const SDL_Event& event);

/// Applies the cursor lock and visibility to the platform. Does nothing while SDL's video
/// subsystem is not running (headless runs keep the state only).
void ApplyCursorToPlatform(CursorLockMode mode, bool visible);

}  // namespace engine
