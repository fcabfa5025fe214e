/*
 * Moves a character by working out a velocity each step and passing the resulting offset to the
 * engine's character controller. Input shapes the velocity first, then gravity and jumping, and a
 * moving platform carries the character before its own move. The collision callback reports the
 * ground normal and the platform touched, and the step uses them afterwards to decide on landing
 * or falling. The velocity kept for the next step is the one really achieved, not the one asked
 * for. FixedUpdate measures the platform's speed; the step itself runs there or in Update, as
 * useFixedUpdate says.
 */
#include "movement/CharacterMotorC.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/MotorMath.h"

namespace game {

using engine::kUp;
using engine::vec3;
using motor_math::Normalized;

namespace {
constexpr float kPlatformNoise = 1e-5f;  // units
}  // namespace

std::span<const engine::EnumEntry> DescribeEnum(MovementTransferOnJump) {
    static constexpr engine::EnumEntry entries[] = {
        {"None", 0}, {"InitTransfer", 1}, {"PermaTransfer", 2}, {"PermaLocked", 3}};
    return entries;
}

void Matrix4x4::Describe(engine::TypeBuilder<Matrix4x4>& t) {
    t.Field("column0", &Matrix4x4::column0)
        .Field("column1", &Matrix4x4::column1)
        .Field("column2", &Matrix4x4::column2)
        .Field("column3", &Matrix4x4::column3);
}

void CharacterMotorMovement::Describe(engine::TypeBuilder<CharacterMotorMovement>& t) {
    using M = CharacterMotorMovement;
    t.Field("maxForwardSpeed", &M::maxForwardSpeed)
        .Field("maxSidewaysSpeed", &M::maxSidewaysSpeed)
        .Field("maxBackwardsSpeed", &M::maxBackwardsSpeed)
        .Field("slopeSpeedMultiplier", &M::slopeSpeedMultiplier)
        .Field("maxGroundAcceleration", &M::maxGroundAcceleration)
        .Field("maxAirAcceleration", &M::maxAirAcceleration)
        .Field("gravity", &M::gravity)
        .Field("maxFallSpeed", &M::maxFallSpeed)
        .Field("collisionFlags", &M::collisionFlags)
        .Field("velocity", &M::velocity)
        .Field("frameVelocity", &M::frameVelocity)
        .Field("hitPoint", &M::hitPoint)
        .Field("lastHitPoint", &M::lastHitPoint);
}

void CharacterMotorJumping::Describe(engine::TypeBuilder<CharacterMotorJumping>& t) {
    using J = CharacterMotorJumping;
    t.Field("enabled", &J::enabled)
        .Field("baseHeight", &J::baseHeight)
        .Field("extraHeight", &J::extraHeight)
        .Field("perpAmount", &J::perpAmount)
        .Field("steepPerpAmount", &J::steepPerpAmount)
        .Field("jumping", &J::jumping)
        .Field("holdingJumpButton", &J::holdingJumpButton)
        .Field("lastStartTime", &J::lastStartTime)
        .Field("lastButtonDownTime", &J::lastButtonDownTime)
        .Field("jumpDir", &J::jumpDir);
}

void CharacterMotorMovingPlatform::Describe(engine::TypeBuilder<CharacterMotorMovingPlatform>& t) {
    using P = CharacterMotorMovingPlatform;
    t.Field("enabled", &P::enabled)
        .Field("movementTransfer", &P::movementTransfer)
        .Field("hitPlatform", &P::hitPlatform)
        .Field("activePlatform", &P::activePlatform)
        .Field("activeLocalPoint", &P::activeLocalPoint)
        .Field("activeGlobalPoint", &P::activeGlobalPoint)
        .Field("activeLocalRotation", &P::activeLocalRotation)
        .Field("activeGlobalRotation", &P::activeGlobalRotation)
        .Field("lastMatrix", &P::lastMatrix)
        .Field("platformVelocity", &P::platformVelocity)
        .Field("newPlatform", &P::newPlatform);
}

void CharacterMotorSliding::Describe(engine::TypeBuilder<CharacterMotorSliding>& t) {
    using S = CharacterMotorSliding;
    t.Field("slidingSpeed", &S::slidingSpeed)
        .Field("sidewaysControl", &S::sidewaysControl)
        .Field("speedControl", &S::speedControl);
}

void CharacterMotorC::Describe(engine::TypeBuilder<CharacterMotorC>& t) {
    using C = CharacterMotorC;
    t.Field("canControl", &C::canControl)
        .Field("limitVelocityY", &C::limitVelocityY)
        .Field("bounce", &C::bounce)
        .Field("boucingForce", &C::boucingForce)
        .Field("backForce", &C::backForce)
        .Field("freezeGravity", &C::freezeGravity)
        .Field("stability", &C::stability)
        .Field("playerLandingAnim", &C::playerLandingAnim)
        .Field("useFixedUpdate", &C::useFixedUpdate)
        .Field("inputMoveDirection", &C::inputMoveDirection)
        .Field("inputJump", &C::inputJump)
        .Field("movement", &C::movement)
        .Field("jumping", &C::jumping)
        .Field("movingPlatform", &C::movingPlatform)
        .Field("sliding", &C::sliding)
        .Field("grounded", &C::grounded)
        .Field("groundNormal", &C::groundNormal)
        .Field("lastGroundNormal", &C::lastGroundNormal)
        .Field("tr", &C::tr)
        .Field("controller", &C::controller)
        .Method("BounceUp", &C::BounceUp)
        .Method("UpdateFunction", &C::UpdateFunction)
        .Method("ApplyInputVelocityChange", &C::ApplyInputVelocityChange)
        .Method("ApplyGravityAndJumping", &C::ApplyGravityAndJumping)
        .Method("MoveWithPlatform", &C::MoveWithPlatform)
        .Method("SubtractNewPlatformVelocity", &C::SubtractNewPlatformVelocity)
        .Method("GetDesiredHorizontalVelocity", &C::GetDesiredHorizontalVelocity)
        .Method("MaxSpeedInDirection", &C::MaxSpeedInDirection)
        .Method("AdjustGroundVelocityToNormal", &C::AdjustGroundVelocityToNormal)
        .Method("CalculateJumpVerticalSpeed", &C::CalculateJumpVerticalSpeed)
        .Method("TooSteep", &C::TooSteep)
        .Method("IsGroundedTest", &C::IsGroundedTest)
        .Method("GetMaxAcceleration", &C::GetMaxAcceleration)
        .Method("BounceDown", &C::BounceDown);
}

void CharacterMotorC::Awake() {
    tr = &gameObject();
    controller = gameObject().GetComponent<engine::CharacterController>();
}

// Falls back to the component's own transform while `tr` is empty, as before Awake.
engine::Transform& CharacterMotorC::Tr() const {
    engine::GameObject* own = tr.get();
    return own ? own->transform() : transform();
}

// PermaLocked is left out because MoveWithPlatform goes on carrying such a character in the air;
// adding the platform's velocity as well would count its motion twice.
bool CharacterMotorC::TransfersOnJump() const {
    return movingPlatform.enabled && (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
                                      movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer);
}

// Definitions ----------------------------------------------------------------------------------

bool CharacterMotorC::IsGroundedTest() const {
    // UpdateFunction zeroes the normal before each move, so a move without ground contact fails
    // this test. The threshold still accepts slopes up to about 89 degrees; TooSteep judges those.
    return groundNormal.y > 0.01f;
}

bool CharacterMotorC::TooSteep() const {
    const float limit = controller ? controller->slopeLimit : 90.0f;
    // The normal's y is the cosine of the slope angle, so a smaller y means a steeper slope. With
    // a limit of 45 degrees (0.707), a slope of 50 degrees (0.643) is too steep. Without a
    // controller the limit of 90 leaves upward normals acceptable.
    return groundNormal.y <= std::cos(glm::radians(limit));
}

bool CharacterMotorC::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
           movingPlatform.activePlatform.get() != nullptr;
}

float CharacterMotorC::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
    // The launch speed that gravity uses up exactly at the target height: height 2 under gravity 9
    // gives sqrt(36) = 6.
    return std::sqrt(2 * targetJumpHeight * movement.gravity);
}

float CharacterMotorC::GetMaxAcceleration(bool onGround) const {
    return onGround ? movement.maxGroundAcceleration : movement.maxAirAcceleration;
}

// Top speed lies on an ellipse through the sideways and the forward (or backward) maximum, and
// only the direction of `d` counts. The speeds are divisors here, so they must not be 0. With
// forward 10 and sideways 5, `k` is 2 and an even diagonal gives a length of 1.265, so a speed of
// 6.32.
float CharacterMotorC::MaxSpeedInDirection(vec3 d) const {
    if (d == vec3(0)) return 0;
    const float k = (d.z > 0 ? movement.maxForwardSpeed : movement.maxBackwardsSpeed) / movement.maxSidewaysSpeed;
    vec3 t = Normalized(vec3(d.x, 0, d.z / k));
    t = vec3(t.x, 0, t.z * k);
    return glm::length(t) * movement.maxSidewaysSpeed;
}

vec3 CharacterMotorC::GetDesiredHorizontalVelocity() const {
    engine::Transform& own = Tr();
    // The speed limits belong to the character's own axes, so the world direction is turned into
    // its frame and back. Its length is kept, so a half-length input asks for half the top speed.
    const vec3 local = own.InverseTransformDirection(inputMoveDirection);
    float maxSpeed = MaxSpeedInDirection(local);
    if (grounded) {
        // The angle of the last step's travel, not of the ground: positive when climbing, negative
        // when descending. The clamp keeps a rounding error from taking asin out of its range.
        const float slopeAngle = glm::degrees(std::asin(std::clamp(Normalized(movement.velocity).y, -1.0f, 1.0f)));
        maxSpeed *= movement.slopeSpeedMultiplier.Evaluate(slopeAngle);
    }
    return own.TransformDirection(local * maxSpeed);
}

vec3 CharacterMotorC::AdjustGroundVelocityToNormal(vec3 hVelocity, vec3 normal) const {
    // The first product is level and at right angles to the motion; crossing it with the normal
    // gives the direction along the slope. The speed stays the same: (0, 0, 5) on the normal (0,
    // 0.8, -0.6) becomes (0, 3, 4).
    const vec3 sideways = glm::cross(kUp, hVelocity);
    return Normalized(glm::cross(sideways, normal)) * glm::length(hVelocity);
}

// The motor step ---------------------------------------------------------------------------------

vec3 CharacterMotorC::ApplyInputVelocityChange(vec3 velocity) {
    // This clears the field itself, so movement after control returns needs a new direction from
    // whoever sets it.
    if (!canControl) inputMoveDirection = vec3(0);

    vec3 desired;
    if (grounded && TooSteep()) {
        // The level part of a slope's normal points downhill. Input along that direction speeds up
        // or slows the slide by speedControl, and the rest steers across it by sidewaysControl.
        const vec3 downhill = Normalized(vec3(groundNormal.x, 0, groundNormal.z));
        const vec3 along = motor_math::Project(inputMoveDirection, downhill);
        desired = (downhill + along * sliding.speedControl + (inputMoveDirection - along) * sliding.sidewaysControl) *
                  sliding.slidingSpeed;
    } else {
        desired = GetDesiredHorizontalVelocity();
    }

    // In the air, the platform's velocity at take-off becomes the base that input adds to;
    // otherwise the acceleration below would brake it away. Ground contact sets frameVelocity back
    // to zero.
    if (movingPlatform.enabled && movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        desired += movement.frameVelocity;
        desired.y = 0;
    }

    // In the air the vertical part is taken out so that a fast fall does not use up the
    // acceleration limit meant for steering. ApplyGravityAndJumping puts it back from
    // movement.velocity, so it has to run after this method.
    if (grounded)
        desired = AdjustGroundVelocityToNormal(desired, groundNormal);
    else
        velocity.y = 0;

    // The largest change of velocity in this step: an acceleration of 30 over 0.02 s allows 0.6,
    // so reaching a speed of 6 from rest takes ten steps.
    const float limit = GetMaxAcceleration(grounded) * world().time().deltaTime;
    vec3 change = desired - velocity;
    if (glm::dot(change, change) > limit * limit) change = Normalized(change) * limit;

    // In the air without control the momentum stays; on the ground without control the
    // character brakes toward zero.
    if (grounded || canControl) velocity += change;
    // The controller climbs slopes by itself; the motor never lifts a grounded character.
    if (grounded) velocity.y = std::min(velocity.y, 0.0f);
    return velocity;
}

vec3 CharacterMotorC::ApplyGravityAndJumping(vec3 velocity) {
    // Jumping is skipped along with gravity, so a press made now is not even recorded.
    if (freezeGravity) return vec3(velocity.x, 0, velocity.z);
    if (bounce) return vec3(0);

    const float now = static_cast<float>(world().time().time);
    const float dt = world().time().deltaTime;
    // -100 stands for no press waiting. Letting go clears the press, so an early one counts at
    // touchdown only if the button is still held.
    if (!inputJump || !canControl) {
        jumping.holdingJumpButton = false;
        jumping.lastButtonDownTime = -100;
    }
    // Only the start of a press is timed. Holding the button does not renew the time, so it does
    // not by itself start another jump after a flight longer than 0.2 s.
    if (inputJump && jumping.lastButtonDownTime < 0 && canControl) jumping.lastButtonDownTime = now;

    if (grounded) {
        velocity.y = std::min(0.0f, velocity.y) - movement.gravity * dt;
    } else {
        // Read from movement.velocity because the local vertical part was zeroed for steering. The
        // cap limits how fast the character may rise into this step.
        movement.velocity.y = std::min(movement.velocity.y, limitVelocityY);
        velocity.y = movement.velocity.y - movement.gravity * dt;
        // Holding jump cancels gravity for the extra height's worth of rise.
        if (jumping.jumping && jumping.holdingJumpButton &&
            now < jumping.lastStartTime + jumping.extraHeight / CalculateJumpVerticalSpeed(jumping.baseHeight))
            velocity += jumping.jumpDir * movement.gravity * dt;
        velocity.y = std::max(velocity.y, -movement.maxFallSpeed);
    }

    if (grounded) {
        // A press up to 0.2 s before touching down still counts.
        if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < 0.2f) {
            // Cleared before the move so that UpdateFunction does not press the character onto the
            // ground in the step that launches it.
            grounded = false;
            jumping.jumping = true;
            jumping.lastStartTime = now;
            jumping.lastButtonDownTime = -100;
            jumping.holdingJumpButton = true;
            // An amount of 0 jumps straight up and 1 jumps along the ground's normal; ground that
            // is too steep has its own amount.
            jumping.jumpDir =
                motor_math::Slerp(kUp, groundNormal, TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
            // Drops the downward pull added above, which would otherwise lower the jump.
            velocity.y = 0;
            velocity += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
            if (TransfersOnJump()) {
                // The velocity is added once here for the launch and also stored, as PermaTransfer
                // needs it for steering throughout the flight.
                movement.frameVelocity = movingPlatform.platformVelocity;
                velocity += movingPlatform.platformVelocity;
            }
            gameObject().SendMessage("OnJump");
        } else {
            jumping.holdingJumpButton = false;
        }
    }
    return velocity;
}

void CharacterMotorC::UpdateFunction() {
    engine::CharacterController* cc = controller.get();
    const float dt = world().time().deltaTime;
    // A step without time is skipped, since the achieved velocity is a distance divided by `dt`.
    if (!cc || dt <= 0) return;
    engine::Transform& own = Tr();

    // Worked on as a copy: until the move is done, movement.velocity keeps the last step's result,
    // which the slope factor and the gravity code read.
    vec3 velocity = movement.velocity;
    velocity = ApplyInputVelocityChange(velocity);
    velocity = ApplyGravityAndJumping(velocity);

    // Follow the platform's translation and yaw since the last step.
    if (MoveWithPlatform()) {
        const engine::Transform& platform = movingPlatform.activePlatform->transform();
        // The anchor was stored in the platform's frame at the end of the last step. Where it lies
        // now, less where it lay then, is how far the platform carried it, turning included.
        const vec3 newGlobalPoint = platform.TransformPoint(movingPlatform.activeLocalPoint);
        const vec3 moveDistance = newGlobalPoint - movingPlatform.activeGlobalPoint;
        // The round trip through the platform's frame leaves float noise on a platform at rest;
        // moving the controller by that noise would press it against edges it rests beside.
        if (glm::dot(moveDistance, moveDistance) > kPlatformNoise * kPlatformNoise) cc->Move(moveDistance);
        const engine::quat newGlobalRotation = platform.rotation() * movingPlatform.activeLocalRotation;
        const engine::quat rotationDiff = newGlobalRotation * glm::inverse(movingPlatform.activeGlobalRotation);
        // Only the yaw is passed on, so a tilting platform does not tip the character over.
        const float yaw = engine::ToEulerDegrees(rotationDiff).y;
        if (yaw != 0) own.Rotate(vec3(0, yaw, 0), engine::Space::World);
    }

    // Taken after the platform's carry, so that motion does not enter the character's own
    // velocity.
    const vec3 lastPosition = own.position();
    vec3 offset = velocity * dt;
    // Pressing onto the ground makes the character follow steps and slopes down.
    const float push = std::max(cc->stepOffset, glm::length(vec3(offset.x, 0, offset.z)));
    if (grounded) offset -= push * kUp;

    // Both are cleared first because the callback fills them during the move and keeps the
    // flattest contact. Old values would leave the character grounded after walking off an edge.
    movingPlatform.hitPlatform = nullptr;
    groundNormal = vec3(0);
    movement.collisionFlags = cc->Move(offset);  // may call OnControllerColliderHit

    // Saved after the move, so that in the next one the callback compares its contacts with this
    // step's.
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    if (movingPlatform.enabled && movingPlatform.activePlatform.get() != movingPlatform.hitPlatform.get() &&
        movingPlatform.hitPlatform) {
        // Without a contact the old platform stays active, so it is still known in the air. The
        // flag tells FixedUpdate that no earlier matrix exists yet to measure a speed from.
        movingPlatform.activePlatform = movingPlatform.hitPlatform.get();
        movingPlatform.lastMatrix = Matrix4x4::From(movingPlatform.activePlatform->transform().localToWorldMatrix());
        movingPlatform.newPlatform = true;
    }

    // Being pushed sideways by collisions never adds speed in a new direction.
    const vec3 oldHorizontal(velocity.x, 0, velocity.z);
    movement.velocity = (own.position() - lastPosition) / dt;
    const vec3 newHorizontal(movement.velocity.x, 0, movement.velocity.z);
    // Without any intended level motion, a sideways shift can only come from collisions and is
    // dropped. This also avoids dividing by zero below.
    if (oldHorizontal == vec3(0)) {
        movement.velocity = vec3(0, movement.velocity.y, 0);
    } else {
        // The share of the intended motion that was achieved: asking for (4, 0, 0) and getting (1,
        // 0, 3) gives 4 / 16 = 0.25, so (1, 0, 0) is kept and the slip along the wall is not.
        const float along = glm::dot(newHorizontal, oldHorizontal) / glm::dot(oldHorizontal, oldHorizontal);
        movement.velocity = oldHorizontal * std::clamp(along, 0.0f, 1.0f) + movement.velocity.y * kUp;
    }

    // The press onto the ground also shows up in the measured velocity: 0.3 over 0.02 s reads as
    // 15 downwards. Restoring the requested value keeps it from building up as falling speed.
    if (movement.velocity.y < velocity.y - 0.001f) {
        if (movement.velocity.y < 0)
            movement.velocity.y = velocity.y;  // being forced downwards is ignored
        else
            jumping.holdingJumpButton = false;  // the rise was blocked, as by a ceiling
    }

    // `grounded` still holds the state before the move, while the test reads the normal found by
    // it; a difference is a take-off or a landing.
    if (grounded && !IsGroundedTest()) {
        grounded = false;
        if (TransfersOnJump()) {
            // Once off the platform nothing carries the character along, so its velocity has to
            // take over the platform's share.
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        gameObject().SendMessage("OnFall");
        own.SetPosition(own.position() + push * kUp);  // undo the press onto the ground
    } else if (!grounded && IsGroundedTest()) {
        grounded = true;
        jumping.jumping = false;
        StartRoutine(SubtractNewPlatformVelocity(), "SubtractNewPlatformVelocity");
        gameObject().SendMessage("OnLand");
        if (playerLandingAnim) gameObject().SendMessage("PlayLandingAnim");
    }

    if (MoveWithPlatform()) {
        const engine::Transform& platform = movingPlatform.activePlatform->transform();
        // The centre of the capsule's lower sphere.
        movingPlatform.activeGlobalPoint = own.position() + kUp * (cc->center.y - cc->height * 0.5f + cc->radius);
        // Stored after all movement of this step, so the next one sees only what the platform did
        // in between.
        movingPlatform.activeLocalPoint = platform.InverseTransformPoint(movingPlatform.activeGlobalPoint);
        movingPlatform.activeGlobalRotation = own.rotation();
        movingPlatform.activeLocalRotation = glm::inverse(platform.rotation()) * movingPlatform.activeGlobalRotation;
    }
}

engine::Routine CharacterMotorC::SubtractNewPlatformVelocity() {
    if (!TransfersOnJump()) co_return;
    if (movingPlatform.newPlatform) {
        engine::GameObject* platform = movingPlatform.activePlatform.get();
        // A platform just touched has no measured speed. One FixedUpdate stores its matrix and
        // clears newPlatform, and the following one can compare two matrices.
        co_await engine::NextFixedStep();
        co_await engine::NextFixedStep();
        if (grounded && platform == movingPlatform.activePlatform.get()) co_return;
    }
    movement.velocity -= movingPlatform.platformVelocity;
}

void CharacterMotorC::FixedUpdate() {
    if (bounce) return;
    if (movingPlatform.enabled) {
        if (engine::GameObject* platform = movingPlatform.activePlatform.get()) {
            if (!movingPlatform.newPlatform) {
                const glm::mat4& now = platform->transform().localToWorldMatrix();
                const glm::vec4 point(movingPlatform.activeLocalPoint, 1);
                // The same local point is placed with the new and the old matrix, so a turning
                // platform gives the speed at the character's spot, not at its centre. A shift of
                // 0.1 over 0.02 s gives 5.
                movingPlatform.platformVelocity =
                    vec3(now * point - movingPlatform.lastMatrix.ToMat() * point) / world().time().deltaTime;
            }
            movingPlatform.lastMatrix = Matrix4x4::From(platform->transform().localToWorldMatrix());
            movingPlatform.newPlatform = false;
        } else {
            movingPlatform.platformVelocity = vec3(0);
        }
    }
    // Runs after the measurement, so a jump in this step takes the platform's current velocity
    // with it.
    if (useFixedUpdate) UpdateFunction();
}

void CharacterMotorC::Update() {
    if (!useFixedUpdate) UpdateFunction();
    if (bounce) {
        // The launch carries the character up and back at a nearly constant speed, with gravity
        // and the motor suspended.
        const float dt = world().time().deltaTime;
        // Built anew from the fields each frame, so the reductions below do not add up: an upright
        // character with a force of 8 rises at 7.8 in every frame of 0.02 s.
        vec3 launch = Tr().TransformDirection(vec3(0, boucingForce, -backForce));
        launch.y -= 10 * dt;
        launch.z -= 10 * dt;
        if (engine::CharacterController* cc = controller.get()) cc->Move(launch * dt);
    }
}

void CharacterMotorC::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // Only a downward move can find ground, and of several contacts the flattest wins. Walls and
    // ceilings have no upward normal and are passed over.
    if (!(hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0)) return;
    const vec3 fromLast = hit.point - movement.lastHitPoint;
    // Resting on an edge: keep the previous normal so it does not flicker.
    if (glm::dot(fromLast, fromLast) > 0.001f || lastGroundNormal == vec3(0))
        groundNormal = hit.normal;
    else
        groundNormal = lastGroundNormal;
    movingPlatform.hitPlatform = &hit.gameObject();
    movement.hitPoint = hit.point;
    // Touching ground ends the velocity carried over from a platform.
    movement.frameVelocity = vec3(0);
}

void CharacterMotorC::BounceUp(float force, float jtime, float bforce) {
    // A second call during a bounce is ignored and neither strengthens nor lengthens it.
    if (bounce || stability) return;
    boucingForce = force;
    backForce = bforce;
    bounce = true;
    if (gameObject().activeInHierarchy()) StartRoutine(BounceDown(jtime), "BounceDown");
}

engine::Routine CharacterMotorC::BounceDown(float jtime) {
    co_await engine::WaitSeconds(jtime);
    bounce = false;
}

}  // namespace game
