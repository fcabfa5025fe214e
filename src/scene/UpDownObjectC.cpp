/*
 * Moves the object each frame and flips the signs of its speeds to turn it back, so the move
 * fields change at run time.
 */
#include "scene/UpDownObjectC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void UpDownObjectC::Describe(engine::TypeBuilder<UpDownObjectC>& t) {
    t.Field("moveX", &UpDownObjectC::moveX)
        .Field("moveY", &UpDownObjectC::moveY)
        .Field("moveZ", &UpDownObjectC::moveZ)
        .Field("wait", &UpDownObjectC::wait)
        .Field("duration", &UpDownObjectC::duration);
}

void UpDownObjectC::Update() {
    const float dt = world().time().deltaTime;
    transform().Translate(engine::vec3(moveX, moveY, moveZ) * dt, engine::Space::Self);
    // Tested before `wait` grows: with 0.25 s frames and a duration of 1, the fifth move triggers
    // the turn.
    if (duration <= wait) {
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0;
    } else {
        wait += dt;
    }
}

}  // namespace game
