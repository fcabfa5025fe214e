#pragma once
// Putting graphics into a world, for the game host and tools.

#include "engine/render/Graphics.h"
#include "engine/render/Window.h"

namespace engine {

class ScriptRunner;

enum class GraphicsMode {
    None,       ///< no window and no GL: components work, nothing is drawn
    Offscreen,  ///< real frames with no display (SDL's offscreen driver on Mesa)
    Window,     ///< a window on the display
};

/// Adds the graphics subsystem in the mode asked. A window that cannot be opened is logged and
/// the world runs without graphics, so a headless run never fails for want of a display.
Graphics& AddGraphics(World& world, GraphicsMode mode, GraphicsOptions options = {}, WindowOptions window = {});

/// Adds the script step `{ "screenshot": "<file.png>" }`: saves the frame at the end of the
/// current frame (the step lasts that one frame). Relative paths go to the graphics subsystem's
/// screenshot folder. Without graphics the step logs that nothing was saved and passes.
void AddGraphicsSteps(ScriptRunner& runner);

}  // namespace engine
