#pragma once
// StickInput: an on-screen stick of the game's own (the HUD's texture joystick) that the
// movement reads as it reads the joystick widget: each axis from −1 to 1. A stick that is not
// shown (touch controls off on a desktop) is as good as none: the movement reads the axes.

#include "engine/core/Math.h"

namespace game {

class StickInput {
public:
    virtual engine::vec2 StickPosition() const = 0;
    virtual bool StickShown() const = 0;

protected:
    ~StickInput() = default;
};

}  // namespace game
