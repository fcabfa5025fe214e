/*
 * Flies an object in a straight line for a fixed time, with no reaction to contacts.
 */
#include "combat/MoveForwardC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void MoveForwardC::Describe(engine::TypeBuilder<MoveForwardC>& t) {
    t.Field("Speed", &MoveForwardC::Speed)
        .Field("relativeDirection", &MoveForwardC::relativeDirection)
        .Field("duration", &MoveForwardC::duration)
        .Field("absoluteDirection", &MoveForwardC::absoluteDirection);
}

void MoveForwardC::Start() {
    world().Destroy(&gameObject(), duration);
}

void MoveForwardC::Update() {
    // Worked out anew each frame, so turning the object bends its path; the field holds the result
    // for others to read.
    absoluteDirection = transform().rotation() * relativeDirection;
    transform().Translate(absoluteDirection * Speed * world().time().deltaTime, engine::Space::World);
}

}  // namespace game
