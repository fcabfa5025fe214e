#pragma once
// Collider: the base of the components that give an object a shape in the collision world
// (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterController).
//
// A collider takes part while it is enabled on an active object of a world that has the Physics
// subsystem. It follows its object's transform (position, rotation and scale, re-parenting
// included) and layer, and picks up changes of its fields, at the next physics sync (see
// Physics.h). A trigger collider does not block; it reports every collider that enters or leaves
// it with OnTriggerEnter / OnTriggerExit to every component of both objects.

#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace engine {

class Physics;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;

    ~Collider() override;

    /// The rigid body this collider belongs to: on its object or the nearest ancestor; or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    Collider() = default;
    // Copies keep the fields, never the place in a collision world.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

    /// The shape from the fields, object space; none when the collider cannot take part yet.
    virtual std::optional<CollisionShape> Shape() const = 0;
    /// Puts this collider into the collision world, or applies changed fields to its body.
    virtual BodyId CreateBody(PhysicsWorld& world, const BodyPose& pose, int layer);
    virtual void ApplyFields(PhysicsWorld& world);

    /// The subsystem and body while the collider is in a collision world.
    Physics* physics() const { return physics_; }
    BodyId body() const { return body_; }

private:
    friend class Physics;
    Physics* physics_ = nullptr;  // set while the collider is in the world
    BodyId body_ = kNoBody;
    std::size_t slot_ = 0;  // position in the subsystem's list of colliders
    std::uint64_t syncedVersion_ = 0;
    int syncedLayer_ = 0;
    std::optional<CollisionShape> appliedShape_;
    bool appliedTrigger_ = false;
};

}  // namespace engine
