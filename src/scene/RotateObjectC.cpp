/*
 * Update scales the three rates by the frame time, so the spin does not depend on frame rate: 5
 * degrees per second over 0.02 s turns 0.1 degrees.
 */
#include "scene/RotateObjectC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void RotateObjectC::Describe(engine::TypeBuilder<RotateObjectC>& t) {
    t.Field("rotateX", &RotateObjectC::rotateX)
        .Field("rotateY", &RotateObjectC::rotateY)
        .Field("rotateZ", &RotateObjectC::rotateZ);
}

void RotateObjectC::Update() {
    transform().Rotate(engine::vec3(rotateX, rotateY, rotateZ) * world().time().deltaTime, engine::Space::Self);
}

}  // namespace game
