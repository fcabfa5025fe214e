/*
 * Merges keyboard axes and on-screen sticks into one movement vector, and wraps the controller's
 * ground test so that a null controller reads as airborne.
 */
#include "movement/MovementInput.h"

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "movement/StickInput.h"

namespace game {

engine::vec2 ReadMoveInput(const engine::Input* input, const engine::GameObject* joyStick) {
    if (!input) return engine::vec2(0);
    const bool keysHeld = input->GetButton("Horizontal") || input->GetButton("Vertical");
    if (joyStick && !keysHeld) {
        if (const auto* stick = joyStick->GetComponent<engine::Joystick>())
            return {stick->Horizontal(), stick->Vertical()};
        // A StickInput counts only while it is shown; hidden, it lets the axes below through. A
        // Joystick found first wins even when it reads zero.
        if (const auto* stick = joyStick->GetComponent<StickInput>(); stick && stick->StickShown())
            return stick->StickPosition();
    }
    return {input->GetAxis("Horizontal"), input->GetAxis("Vertical")};
}

bool TouchedGroundBelow(const engine::CharacterController* cc) {
    return cc && cc->isGrounded();
}

}  // namespace game
