#pragma once
// The movement input of a frame as the player's components read it: the on-screen stick of
// `joyStick` (the joystick widget, or a StickInput of the game's own) while neither the
// "Horizontal" nor the "Vertical" button is held, otherwise those
// two axes. No input subsystem reads as no input.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Input;
class CharacterController;
}  // namespace engine

namespace game {

engine::vec2 ReadMoveInput(const engine::Input* input, const engine::GameObject* joyStick);

/// True when the controller's last move touched something below it (false without one).
bool TouchedGroundBelow(const engine::CharacterController* controller);

}  // namespace game
