#pragma once
// CharacterMotorC: moves a character through its character controller. It owns the character's
// velocity and, once per motor step, steers it toward the desired input velocity with limited
// acceleration, applies gravity and variable-height jumping, slides the character down ground
// that is too steep, slows it on upward slopes and carries it along moving platforms (their
// translation and yaw; their velocity is kept when jumping off). BounceUp launches it for a
// short knock-up.
//
// Inputs, written by other components every frame: `inputMoveDirection` (world space, length at
// most 1) and `inputJump` (jump held). The motor step runs in the fixed step by default
// (`useFixedUpdate`), reading the latest inputs; its "now" is the game time of the frame.
//
// Messages sent to the own object, with no receiver required: "OnJump" when a jump starts,
// "OnFall" when the ground is lost without a jump, "OnLand" on landing, and "PlayLandingAnim" on
// landing when `playerLandingAnim` is set.

#include <limits>
#include <span>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/AnimationCurve.h"

namespace game {

/// What happens to a platform's velocity when the character leaves it.
enum class MovementTransferOnJump { None = 0, InitTransfer = 1, PermaTransfer = 2, PermaLocked = 3 };
std::span<const engine::EnumEntry> DescribeEnum(MovementTransferOnJump);

/// A 4 × 4 matrix by columns, as content stores it.
struct Matrix4x4 {
    engine::vec4 column0{1, 0, 0, 0}, column1{0, 1, 0, 0}, column2{0, 0, 1, 0}, column3{0, 0, 0, 1};

    glm::mat4 ToMat() const { return glm::mat4(column0, column1, column2, column3); }
    static Matrix4x4 From(const glm::mat4& m) { return {m[0], m[1], m[2], m[3]}; }

    static void Describe(engine::TypeBuilder<Matrix4x4>& t);
};

struct CharacterMotorMovement {
    float maxForwardSpeed = 6.0f;
    float maxSidewaysSpeed = 6.0f;
    float maxBackwardsSpeed = 6.0f;
    /// Speed factor by the slope angle of the movement in degrees (positive uphill).
    AnimationCurve slopeSpeedMultiplier{{{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}}};
    float maxGroundAcceleration = 30.0f;
    float maxAirAcceleration = 20.0f;
    float gravity = 10.0f;
    float maxFallSpeed = 20.0f;
    /// What the last move touched.
    engine::CollisionFlags collisionFlags = engine::kCollisionNone;
    /// The character's velocity as recorded after the last step.
    engine::vec3 velocity{0};
    /// Platform velocity carried after leaving a platform.
    engine::vec3 frameVelocity{0};
    engine::vec3 hitPoint{0};
    engine::vec3 lastHitPoint{std::numeric_limits<float>::infinity(), 0, 0};

    static void Describe(engine::TypeBuilder<CharacterMotorMovement>& t);
};

struct CharacterMotorJumping {
    bool enabled = true;
    /// Height reached by a tap of jump.
    float baseHeight = 1.0f;
    /// Additional height reached by holding jump.
    float extraHeight = 4.1f;
    /// Lean of a jump along the ground normal (0 straight up, 1 along the normal).
    float perpAmount = 0.0f;
    float steepPerpAmount = 0.5f;
    bool jumping = false;
    bool holdingJumpButton = false;
    float lastStartTime = 0.0f;
    /// −100 while jump is not held.
    float lastButtonDownTime = -100.0f;
    engine::vec3 jumpDir{0, 1, 0};

    static void Describe(engine::TypeBuilder<CharacterMotorJumping>& t);
};

struct CharacterMotorMovingPlatform {
    bool enabled = true;
    MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;
    /// Touched below during the current move.
    engine::ObjectRef hitPlatform;
    /// The platform being followed.
    engine::ObjectRef activePlatform;
    engine::vec3 activeLocalPoint{0};
    engine::vec3 activeGlobalPoint{0};
    engine::quat activeLocalRotation{1, 0, 0, 0};
    engine::quat activeGlobalRotation{1, 0, 0, 0};
    Matrix4x4 lastMatrix;
    engine::vec3 platformVelocity{0};
    bool newPlatform = false;

    static void Describe(engine::TypeBuilder<CharacterMotorMovingPlatform>& t);
};

struct CharacterMotorSliding {
    float slidingSpeed = 15.0f;
    /// Weight of input across the slide.
    float sidewaysControl = 1.0f;
    /// Weight of input along the slide.
    float speedControl = 0.4f;

    static void Describe(engine::TypeBuilder<CharacterMotorSliding>& t);
};

class CharacterMotorC : public engine::Component {
public:
    bool canControl = true;
    float limitVelocityY = 5.0f;
    bool bounce = false;
    float boucingForce = 5.0f;
    float backForce = 5.0f;
    bool freezeGravity = false;
    bool stability = false;
    bool playerLandingAnim = false;
    bool useFixedUpdate = true;
    engine::vec3 inputMoveDirection{0};
    bool inputJump = false;
    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;
    bool grounded = true;
    engine::vec3 groundNormal{0};
    engine::vec3 lastGroundNormal{0};
    /// The own object (its transform); taken when the component is created.
    engine::ObjectRef tr;
    engine::Ref<engine::CharacterController> controller;

    /// The knock-up launch: up at `force` and back at `bforce` for `jtime` seconds. Ignored
    /// during a launch and on a character with `stability`.
    void BounceUp(float force, float jtime, float bforce);

    /// One motor step, in the step time of the phase it runs in.
    void UpdateFunction();
    engine::vec3 ApplyInputVelocityChange(engine::vec3 velocity);
    engine::vec3 ApplyGravityAndJumping(engine::vec3 velocity);
    bool MoveWithPlatform() const;
    engine::Routine SubtractNewPlatformVelocity();
    engine::vec3 GetDesiredHorizontalVelocity() const;
    /// The top speed for a direction in the character's own frame: an ellipse through the
    /// forward (or backward) and sideways top speeds.
    float MaxSpeedInDirection(engine::vec3 desiredMovementDirection) const;
    /// `hVelocity` redirected along the ground plane of `groundNormal`, keeping its speed.
    engine::vec3 AdjustGroundVelocityToNormal(engine::vec3 hVelocity, engine::vec3 groundNormal) const;
    /// The take-off speed that reaches `targetJumpHeight` against gravity.
    float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
    bool TooSteep() const;
    bool IsGroundedTest() const;
    float GetMaxAcceleration(bool grounded) const;
    engine::Routine BounceDown(float jtime);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    static void Describe(engine::TypeBuilder<CharacterMotorC>& t);

private:
    engine::Transform& Tr() const;
    bool TransfersOnJump() const;
};

}  // namespace game
