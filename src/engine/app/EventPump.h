#pragma once
// The platform's event loop: at the start of every frame, hands the window's events to Input
// (keys, mouse, touches, gamepads) and the typing to the GUI, turns a close request into
// Application::Quit, keeps Input told of the screen size, and applies the cursor lock and
// visibility that game code asked for.
// Add it before Input, so a frame's events are in before Input latches them.

#include "engine/core/Subsystem.h"

union SDL_Event;

namespace engine {

class Input;
class World;

/// Frees and shows the pointer.
void ReleaseCursor(Input& input);

class EventPump final : public Subsystem {
public:
    explicit EventPump(World& world) : world_(world) {}

    void FrameBegin() override;

private:
    void KeepCursor(Input& input, const SDL_Event& event);

    World& world_;
    bool relockOnClick_ = false;  // the pointer was freed by Escape or focus loss, not by a window
    int cursorMode_ = -1;         // what was last applied to the platform
    bool cursorVisible_ = true;
};

}  // namespace engine
