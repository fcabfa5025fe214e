/*
 * Moves and turns characters: displacement and velocity are handed to the object's
 * CharacterController when it has one, while turning writes to the transform itself.
 */
#include "common/CharacterMove.h"

#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"

namespace game {

void MoveCharacter(engine::GameObject& character, engine::vec3 displacement) {
    if (engine::CharacterController* controller = character.GetComponent<engine::CharacterController>())
        controller->Move(displacement);
}

void WalkCharacter(engine::GameObject& character, engine::vec3 velocity) {
    if (engine::CharacterController* controller = character.GetComponent<engine::CharacterController>())
        controller->SimpleMove(velocity);
}

void FaceLevel(engine::Transform& who, engine::vec3 point) {
    const engine::vec3 own = who.position();
    point.y = own.y;
    const engine::vec3 d = point - own;
    // Closer than 0.00001 units horizontally there is no usable direction to look in, so the
    // present rotation is kept.
    if (glm::dot(d, d) < 1e-10f) return;
    who.LookAt(point);
}

}  // namespace game
