#include "movement/MovementInput.h"

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"

namespace game {

engine::vec2 ReadMoveInput(const engine::Input* input, const engine::GameObject* joyStick) {
    if (!input) return engine::vec2(0);
    const engine::Joystick* stick = joyStick ? joyStick->GetComponent<engine::Joystick>() : nullptr;
    if (stick && !input->GetButton("Horizontal") && !input->GetButton("Vertical"))
        return {stick->Horizontal(), stick->Vertical()};
    return {input->GetAxis("Horizontal"), input->GetAxis("Vertical")};
}

bool TouchedGroundBelow(const engine::CharacterController* cc) {
    return cc && cc->isGrounded();
}

}  // namespace game
