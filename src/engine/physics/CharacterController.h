#pragma once
// CharacterController: an upright capsule moved by explicit displacements, for characters.
//
// Move(displacement) slides along what it runs into, climbs steps up to stepOffset, does not walk
// up slopes steeper than slopeLimit and keeps skinWidth away from solids (so it stands skinWidth
// above the ground). During the move every component of the controller's object receives
// OnControllerColliderHit for each contact (a collider can be reported more than once, for
// instance the floor while stepping). Controllers block each other; triggers do not block them
// but see them enter and leave. The capsule stays upright whatever the object's rotation; height
// and radius scale with the object's scale. Colliders on the controller's own object never block
// it. For trigger volumes and queries the controller is a collider like any other.
//
// Semantics of the move itself (passes, flags, steps) are documented in PhysicsWorld.h.

#include "engine/physics/Collider.h"

namespace engine {

class CharacterController;

/// One contact of a controller during Move().
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  ///< what was touched
    vec3 point{0};                 ///< on the touched surface
    vec3 normal{0};                ///< of the touched surface, towards the controller
    vec3 moveDirection{0};         ///< unit direction of the whole move
    float moveLength = 0;          ///< distance travelled in this move before the contact

    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
    Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

class CharacterController : public Collider {
public:
    float height = 2.0f;
    float radius = 0.5f;
    vec3 center{0};
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

    /// Moves by `motion` (world units) with collide-and-slide; what it touched, as flags. Does
    /// nothing while the controller is not in a collision world (disabled, inactive object).
    CollisionFlags Move(vec3 motion);
    /// Moves at `speed` units per second horizontally (its y is ignored) for this frame's delta
    /// time, falling under Physics::gravity while in the air; whether it is now on the ground.
    bool SimpleMove(vec3 speed);

    /// The last move touched something below.
    bool isGrounded() const { return (collisionFlags_ & kCollisionBelow) != 0; }
    /// The last move's actual displacement divided by the delta time of its step.
    vec3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return collisionFlags_; }

    static void Describe(TypeBuilder<CharacterController>& t);

    CharacterController() = default;
    CharacterController(const CharacterController& other)
        : Collider(other),
          height(other.height),
          radius(other.radius),
          center(other.center),
          slopeLimit(other.slopeLimit),
          stepOffset(other.stepOffset),
          skinWidth(other.skinWidth) {}

protected:
    std::optional<CollisionShape> Shape() const override { return std::nullopt; }
    BodyId CreateBody(PhysicsWorld& world, const BodyPose& pose, int layer) override;
    void ApplyFields(PhysicsWorld& world) override;

private:
    ControllerShape ShapeFromFields() const;

    ControllerShape appliedControllerShape_;
    CollisionFlags collisionFlags_ = kCollisionNone;
    vec3 velocity_{0};
    float fallSpeed_ = 0;  // SimpleMove's downward speed, kept while airborne
    std::vector<ControllerHit> hitScratch_;
};

}  // namespace engine
