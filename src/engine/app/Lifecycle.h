#pragma once
// Lifecycle: what the game does when a phone sends it to the background and brings it back.
//
// Going to the background (SDL_APP_WILLENTERBACKGROUND / DIDENTERBACKGROUND, which the event
// pump passes on) pauses the game (time scale 0, the scale it had kept), commits the settings
// store at once (the system may end a background app without warning) and releases the GL
// context (Graphics::Suspend). Coming back (SDL_APP_DIDENTERFOREGROUND) makes a new context and
// gives the game back its time scale. Each step happens once, however many events arrive.

#include "engine/core/Subsystem.h"

namespace engine {

class World;

class Lifecycle : public Subsystem {
public:
    explicit Lifecycle(World& world) : world_(world) {}

    void EnterBackground();
    void EnterForeground();
    bool inBackground() const { return inBackground_; }

private:
    World& world_;
    bool inBackground_ = false;
    float timeScale_ = 1;
};

}  // namespace engine
