#pragma once
// A static triangle-mesh collider (level geometry), from a mesh asset. Triangles are two-sided.
// Without a mesh it takes no part. As a trigger it sees what crosses its triangles, not what lies
// wholly inside a closed mesh; two mesh colliders never touch each other.

#include "engine/core/Assets.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    Asset<CollisionMesh> mesh;

    static void Describe(TypeBuilder<MeshCollider>& t) { t.Inherit<Collider>().Field("mesh", &MeshCollider::mesh); }

protected:
    std::optional<CollisionShape> Shape() const override {
        if (!mesh) return std::nullopt;
        return CollisionShape::Mesh(mesh.shared());
    }
};

}  // namespace engine
