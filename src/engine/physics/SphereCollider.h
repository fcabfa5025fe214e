#pragma once
// A sphere collider of `radius` around `center`; its radius scales with the largest scale axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    vec3 center{0};  ///< centre of the shape in the object's space
    float radius = 0.5f;

    static void Describe(TypeBuilder<SphereCollider>& t) {
        t.Inherit<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }

protected:
    std::optional<CollisionShape> Shape() const override { return CollisionShape::Sphere(center, radius); }
};

}  // namespace engine
