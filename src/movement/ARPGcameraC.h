#pragma once
// ARPGcameraC: the third-person orbit camera. It keeps a yaw `x` and a pitch `y`, turned by the
// on-screen aim stick, places itself `distance` behind and `targetHeight` above its target,
// pulls in front of obstacles tagged "Wall" (other colliders let it pass), and turns the
// player's body to its yaw while the player moves or attacks, or always with `lockOn`.
// It also keeps `aim`, the rotation the attack controller gives projectiles in normal aiming:
// the view raised by `aimAngle`.
//
// Runs in LateUpdate, after everything else of the frame has moved. The yaw is never wrapped;
// the pitch is clamped to [yMinLimit, yMaxLimit]. Setup locks and hides the cursor. (Rigid bodies
// have no dynamics in this engine, so a camera's rigid body has no rotation to freeze.)

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class ARPGcameraC : public engine::Component {
public:
    /// The point orbited; defaults to the object tagged "Player".
    engine::ObjectRef target;
    /// The body turned to the camera's yaw; defaults to `target`.
    engine::ObjectRef targetBody;
    float targetHeight = 1.2f;
    float distance = 4.0f;
    float maxDistance = 6.0f;
    float minDistance = 1.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -10.0f;
    float yMaxLimit = 70.0f;
    float zoomRate = 80.0f;
    /// Yaw, degrees; taken from the camera's rotation at setup.
    float x = 20.0f;
    /// Pitch, degrees; taken from the camera's rotation at setup.
    float y = 0.0f;
    engine::quat aim{1, 0, 0, 0};
    float aimAngle = 8.0f;
    bool lockOn = false;
    /// The last obstacle test (valid right after it; not content).
    engine::RaycastHit hit;
    /// The on-screen aim stick; defaults to the player input controller's `joyStick_Aim`.
    engine::ObjectRef aimStick;
    bool mobileMode = true;

    /// Wraps an angle once into [−360, 360], then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// ClampAngle for messages by name, which reach members only.
    float ClampAngleMessage(float angle, float min, float max) const { return ClampAngle(angle, min, max); }

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<ARPGcameraC>& t);

private:
    bool AnyBodyTurnInput() const;
};

}  // namespace game
