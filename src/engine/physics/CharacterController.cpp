/*
 * Moves a character's capsule through the physics world and reports what it touched. Move does the
 * work: it stores flags and velocity first and delivers the contacts afterwards, so handlers see
 * the finished move. SimpleMove adds falling on top of it. The capsule's fields reach the world
 * through CreateBody and ApplyFields, which compare against the last shape handed over.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Collider's own description is not inherited here, so isTrigger is not registered for
// controllers.
void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("center", &CharacterController::center)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Method("Move", &CharacterController::Move)
        .Method("SimpleMove", &CharacterController::SimpleMove)
        .Method("isGrounded", &CharacterController::isGrounded)
        .Method("velocity", &CharacterController::velocity)
        .Method("collisionFlags", &CharacterController::collisionFlags);
}

ControllerShape CharacterController::ShapeFromFields() const {
    ControllerShape shape;
    shape.height = height;
    shape.radius = radius;
    shape.center = center;
    shape.slopeLimit = slopeLimit;
    shape.stepOffset = stepOffset;
    shape.skinWidth = skinWidth;
    return shape;
}

BodyId CharacterController::CreateBody(PhysicsWorld& world, const BodyPose& pose, int layer) {
    appliedControllerShape_ = ShapeFromFields();
    return world.AddController(appliedControllerShape_, pose, layer);
}

void CharacterController::ApplyFields(PhysicsWorld& world) {
    const ControllerShape shape = ShapeFromFields();
    // Compares whole shapes, so unchanged fields cost no call into the world.
    if (shape == appliedControllerShape_) return;
    world.SetControllerShape(body(), shape);
    appliedControllerShape_ = shape;
}

CollisionFlags CharacterController::Move(vec3 motion) {
    Physics* physics = this->physics();
    // Leaves early with the flags and velocity of the previous move untouched.
    if (!physics) return kCollisionNone;
    const vec3 before = transform().position();

    // A handler may move this controller again: the contacts of this move stay in a local list.
    std::vector<ControllerHit> hits;
    // Takes over the member's buffer to reuse its capacity; a nested Move then finds the member
    // empty and fills its own list.
    hits.swap(hitScratch_);
    hits.clear();
    collisionFlags_ = physics->MoveController(*this, motion, hits);
    const float dt = world().time().deltaTime;
    // The displacement actually made, so walking into a wall reads slower than asked. A zero delta
    // time gives zero velocity.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : vec3(0);

    // Copied because a handler may change the member through another Move, or destroy the object,
    // before the return.
    const CollisionFlags flags = collisionFlags_;
    const ObjectRef self = &gameObject();
    physics->DeliverContacts(*this, hits);
    // A handler may have destroyed this object on the spot; then nothing of it may be touched.
    if (self && hitScratch_.capacity() < hits.capacity()) hitScratch_.swap(hits);
    return flags;
}

bool CharacterController::SimpleMove(vec3 speed) {
    const float dt = world().time().deltaTime;
    const float gravity = physics() ? -physics()->gravity.y : 0.0f;
    // With gravity 9.81 and a 0.02 s step, the speed is 0.196 on the ground and 0.392 after one
    // airborne step. On the ground it restarts at one step's worth rather than 0, so the move
    // still presses down and can touch the floor.
    fallSpeed_ = isGrounded() ? gravity * dt : fallSpeed_ + gravity * dt;
    Move(vec3(speed.x * dt, -fallSpeed_ * dt, speed.z * dt));
    return isGrounded();
}

}  // namespace engine
