#pragma once
// A capsule collider: `height` end to end (hemispheres included) along the object's axis
// `direction` (0 x, 1 y, 2 z), of `radius`.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    vec3 center{0};  ///< centre of the shape in the object's space
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Describe(TypeBuilder<CapsuleCollider>& t) {
        t.Inherit<Collider>()
            .Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }

protected:
    std::optional<CollisionShape> Shape() const override {
        return CollisionShape::Capsule(center, radius, height, direction);
    }
};

}  // namespace engine
