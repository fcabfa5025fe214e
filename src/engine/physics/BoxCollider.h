#pragma once
// A box collider: `size` edge lengths around `center`, in the object's space.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    vec3 center{0};  ///< centre of the shape in the object's space
    vec3 size{1};

    static void Describe(TypeBuilder<BoxCollider>& t) {
        t.Inherit<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    }

protected:
    std::optional<CollisionShape> Shape() const override { return CollisionShape::Box(center, size); }
};

}  // namespace engine
