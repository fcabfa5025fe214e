#pragma once
// The platform's event loop: at the start of every frame, hands the window's events to Input
// (keys, mouse, touches, gamepads) and the typing to the GUI, turns a close request into
// Application::Quit, keeps Input told of the screen size, and applies the cursor lock and
// visibility that game code asked for.
// Add it before Input, so a frame's events are in before Input latches them.

#include "engine/core/Subsystem.h"

namespace engine {

class World;

class EventPump final : public Subsystem {
public:
    explicit EventPump(World& world) : world_(world) {}

    void FrameBegin() override;

private:
    World& world_;
    int cursorMode_ = -1;  // what was last applied to the platform
    bool cursorVisible_ = true;
};

}  // namespace engine
