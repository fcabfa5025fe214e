/*
 * Builds the camera's place each frame from three numbers: a yaw and a pitch, which the aim stick
 * changes, and a distance, which the scroll wheel changes. Start reads the first two from the
 * camera's own rotation and looks up the target and the stick. LateUpdate then goes in a fixed
 * order: input, limits, rotation, the player's body, and last the position, which needs the
 * finished rotation and is shortened when a wall is in the way.
 */
#include "movement/ARPGcameraC.h"

#include "common/GameState.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/PlayerInputControllerC.h"

namespace game {
namespace {
// Per frame, as the aim stick has always turned the camera (not scaled by frame time).
constexpr float kStickStep = 0.02f;
// World units left between the camera and the wall it was stopped by, measured along the line of
// view.
constexpr float kWallGap = 0.28f;

/// An Euler angle as a signed angle in (−180, 180].
float Signed(float degrees) {
    // 350 becomes -10, while 180 stays 180. Without this a slight upward tilt would be clamped to
    // yMaxLimit in the first LateUpdate.
    return degrees > 180 ? degrees - 360 : degrees;
}
}  // namespace

void ARPGcameraC::Describe(engine::TypeBuilder<ARPGcameraC>& t) {
    using C = ARPGcameraC;
    t.Field("target", &C::target)
        .Field("targetBody", &C::targetBody)
        .Field("targetHeight", &C::targetHeight)
        .Field("distance", &C::distance)
        .Field("maxDistance", &C::maxDistance)
        .Field("minDistance", &C::minDistance)
        .Field("xSpeed", &C::xSpeed)
        .Field("ySpeed", &C::ySpeed)
        .Field("yMinLimit", &C::yMinLimit)
        .Field("yMaxLimit", &C::yMaxLimit)
        .Field("zoomRate", &C::zoomRate)
        .Field("x", &C::x)
        .Field("y", &C::y)
        .Field("aim", &C::aim)
        .Field("aimAngle", &C::aimAngle)
        .Field("lockOn", &C::lockOn)
        .Field("aimStick", &C::aimStick)
        .Field("mobileMode", &C::mobileMode)
        .Method("ClampAngle", &C::ClampAngleMessage);
}

float ARPGcameraC::ClampAngle(float angle, float min, float max) {
    // One turn is taken off at most: 400 becomes 40, but 800 becomes 440 and then ends at `max`.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void ARPGcameraC::Start() {
    if (!target) target = world().FindWithTag("Player");
    const engine::vec3 angles = transform().eulerAngles();
    x = angles.y;
    // A camera tilted up reads 350°; the pitch limits are signed.
    y = Signed(angles.x);
    // The stick is looked up on the target, not on targetBody. A target without the controller
    // leaves aimStick as it was set.
    if (engine::GameObject* player = target.get())
        if (auto* controls = player->GetComponent<PlayerInputControllerC>()) aimStick = controls->joyStick_Aim.get();
    if (engine::Input* input = world().Get<engine::Input>()) {
        input->SetCursorLockState(engine::CursorLockMode::Locked);
        input->SetCursorVisible(false);
    }
    mobileMode = true;
}

bool ARPGcameraC::AnyBodyTurnInput() const {
    const engine::Input* input = world().Get<engine::Input>();
    if (lockOn) return true;
    if (input && (input->GetButton("Fire1") || input->GetButton("Fire2") || input->GetAxis("Horizontal") != 0 ||
                  input->GetAxis("Vertical") != 0))
        return true;
    // The on-screen stick moves the player as the axes do, so it turns the body to the view too:
    // otherwise a phone player could never face where the camera was dragged.
    const engine::GameObject* body = targetBody.get();
    const auto* controls = body ? body->GetComponent<PlayerInputControllerC>() : nullptr;
    return controls && (controls->moveHorizontal != 0 || controls->moveVertical != 0);
}

void ARPGcameraC::LateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    // Checked every frame, so a target assigned after Start also becomes the body to turn.
    if (!targetBody) targetBody = followed;
    const engine::Time& time = world().time();
    // Returning before the stick is read means that input during a pause or freeze is dropped, not
    // saved up.
    if (time.timeScale == 0 || GameState::Of(world()).freezeAll) return;
    const engine::Input* input = world().Get<engine::Input>();

    if (const auto* stick = aimStick ? aimStick->GetComponent<engine::Joystick>() : nullptr) {
        const float h = stick->Horizontal();
        const float v = stick->Vertical();
        if (h != 0 || v != 0) {
            // A deflection of 1 at the default speeds turns the yaw by 250 * 0.02 = 5 degrees a
            // frame and the pitch by 2.4. Pushing up lowers `y`, which tilts the view up.
            x += h * xSpeed * kStickStep;
            y -= v * ySpeed * kStickStep;
        }
    }

    const float wheel = input ? input->GetAxis("Mouse ScrollWheel") : 0.0f;
    // The step grows with the distance, so zooming slows down close to the target. At distance 4,
    // a wheel value of 0.1 and a frame of 0.02 s give 0.1 * 0.02 * 80 * 4 = 0.64, so 3.36.
    distance -= wheel * time.deltaTime * zoomRate * std::abs(distance);
    distance = std::clamp(distance, minDistance, maxDistance);

    // The clamped value is stored back, so pushing on at a limit builds up nothing that must be
    // undone first.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const engine::quat rotation = engine::EulerDegrees({y, x, 0});
    transform().SetRotation(rotation);
    aim = engine::EulerDegrees({y - aimAngle, x, 0});

    // Yaw only, so the body stays upright whatever the camera's pitch.
    if (!GameState::Of(world()).freezePlayer && AnyBodyTurnInput())
        if (engine::GameObject* body = targetBody.get()) body->transform().SetRotation(engine::EulerDegrees({0, x, 0}));

    const engine::vec3 lookPoint = followed->transform().position() + engine::vec3(0, targetHeight, 0);
    const engine::vec3 back = rotation * engine::kForward;
    engine::vec3 position = lookPoint - back * distance;
    if (engine::Physics* physics = world().Get<engine::Physics>();
        physics && physics->Linecast(lookPoint, position, hit) && hit.collider &&
        hit.collider->gameObject().CompareTag("Wall")) {
        // A wall 2.5 from the look point puts the camera at 2.22, even if minDistance is larger.
        // `distance` itself is not changed, so the camera goes back out once the wall is gone.
        const float d = glm::length(hit.point - lookPoint);
        position = lookPoint - back * (d - kWallGap);
    }
    transform().SetPosition(position);
}

}  // namespace game
