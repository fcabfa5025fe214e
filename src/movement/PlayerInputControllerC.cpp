/*
 * Turns input into motor commands and runs stamina, sprinting, double-tap rolls and the double
 * jump. Update is the hub: it recovers stamina, then leaves early when frozen, paused, rolling or
 * air jumping, and otherwise passes direction and jump to the motor. Timed parts live in routines
 * that talk to Update through flags: `sprint` keeps Dasher draining, `dodging` and `airJump` make
 * Update move the controller directly. A roll or sprint sets `recover` when it ends, which starts
 * the refill after a delay.
 */
#include "movement/PlayerInputControllerC.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "common/GameState.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/AttackState.h"
#include "movement/MotorMath.h"
#include "movement/MovementInput.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "status/StatusC.h"

namespace game {

using engine::vec3;

namespace {

constexpr float kRollSpeed = 8.0f;  // a roll of 0.5 s covers 4 units
constexpr float kRollTime = 0.5f;
constexpr float kRollStaminaNeeded = 25.0f;  // fixed, whatever the roll costs
constexpr float kAirJumpPush = 4.0f;         // times (h, 2, v): rises 8 units per second
constexpr float kAirJumpTime = 0.25f;
constexpr int kDodgeLayer = 18;

/// One direction of the double-tap roll detection.
struct RollCheck {
    const char* button;  // pressed this frame
    int sign;            // of that button's axis
    bool crossIsAxis;    // cross condition: the other axis exactly 0 (or else its button not held)
    const char* cross;
    float windowMin, windowMax;
    vec3 dir;
    Clip DodgeSetting::*clip;
};

// The second tap must push the axis beyond this; the first only has to point the right way.
constexpr float kTapThreshold = 0.03f;

const RollCheck kRollChecks[] = {
    {"Vertical", +1, true, "Horizontal", 0.1f, 0.4f, {0, 0, 1}, &DodgeSetting::dodgeForward},
    {"Vertical", -1, true, "Horizontal", 0.1f, 0.4f, {0, 0, -1}, &DodgeSetting::dodgeBack},
    {"Horizontal", -1, false, "Vertical", 0.15f, 0.3f, {-1, 0, 0}, &DodgeSetting::dodgeLeft},
    {"Horizontal", +1, false, "Vertical", 0.15f, 0.3f, {1, 0, 0}, &DodgeSetting::dodgeRight},
};

}  // namespace

void DodgeSetting::Describe(engine::TypeBuilder<DodgeSetting>& t) {
    t.Field("canDodgeRoll", &DodgeSetting::canDodgeRoll)
        .Field("staminaUse", &DodgeSetting::staminaUse)
        .Field("dodgeForward", &DodgeSetting::dodgeForward)
        .Field("dodgeLeft", &DodgeSetting::dodgeLeft)
        .Field("dodgeRight", &DodgeSetting::dodgeRight)
        .Field("dodgeBack", &DodgeSetting::dodgeBack);
}

// The name "DodgeRoll" is bound to DodgeRollNamed, so a call by name passes a clip name instead of
// a Clip.
void PlayerInputControllerC::Describe(engine::TypeBuilder<PlayerInputControllerC>& t) {
    using C = PlayerInputControllerC;
    t.Field("mainModel", &C::mainModel)
        .Field("walkSpeed", &C::walkSpeed)
        .Field("sprintSpeed", &C::sprintSpeed)
        .Field("canSprint", &C::canSprint)
        .Field("sprint", &C::sprint)
        .Field("recover", &C::recover)
        .Field("staminaRecover", &C::staminaRecover)
        .Field("useStamina", &C::useStamina)
        .Field("dodging", &C::dodging)
        .Field("staminaGauge", &C::staminaGauge)
        .Field("staminaBorder", &C::staminaBorder)
        .Field("maxStamina", &C::maxStamina)
        .Field("stamina", &C::stamina)
        .Field("lastTime", &C::lastTime)
        .Field("recoverStamina", &C::recoverStamina)
        .Field("dir", &C::dir)
        .Field("doubleJump", &C::doubleJump)
        .Field("airJump", &C::airJump)
        .Field("airMove", &C::airMove)
        .Field("useMecanim", &C::useMecanim)
        .Field("mobileMode", &C::mobileMode)
        .Field("mobileJumping", &C::mobileJumping)
        .Field("dodgeRollSetting", &C::dodgeRollSetting)
        .Field("motor", &C::motor)
        .Field("controller", &C::controller)
        .Field("joyStick", &C::joyStick)
        .Field("joyStick_Aim", &C::joyStick_Aim)
        .Field("moveHorizontal", &C::moveHorizontal)
        .Field("moveVertical", &C::moveVertical)
        .Field("nativeSize", &C::nativeSize)
        .Method("MobileJump", &C::MobileJump)
        .Method("MobileJumpRelease", &C::MobileJumpRelease)
        .Method("DoubleJumping", &C::DoubleJumping)
        .Method("Dasher", &C::Dasher)
        .Method("DodgeRoll", &C::DodgeRollNamed)
        .Method("StaminaRecovery", &C::StaminaRecovery);
}

void PlayerInputControllerC::Start() {
    motor = gameObject().GetComponent<CharacterMotorC>();
    controller = gameObject().GetComponent<engine::CharacterController>();
    stamina = maxStamina;
    status_ = gameObject().GetComponent<StatusC>();
    // A model set beforehand is kept; the status component's model only fills a gap.
    if (!mainModel && status_) mainModel = status_->mainModel;
    if (const AttackState* attack = gameObject().GetComponent<AttackState>()) useMecanim = attack->UsesMecanim();
    mobileMode = true;
}

bool PlayerInputControllerC::OnGround() const {
    return TouchedGroundBelow(controller.get());
}

// Gives one point and sets the timer 0.02 s short of the threshold, so the full `staminaRecover`
// delay applies only before the first point. With a delay of 1 and frames of 0.016 s the timer
// runs 0.98, 0.996, 1.012, and the next frame gives a point: one every three frames.
void PlayerInputControllerC::StaminaRecovery() {
    stamina += 1;
    if (stamina >= maxStamina) {
        stamina = maxStamina;
        recover = false;
        recoverStamina = 0;
    } else {
        recoverStamina = staminaRecover - 0.02f;
    }
}

void PlayerInputControllerC::Update() {
    const engine::Time& time = world().time();
    const engine::Input* input = world().Get<engine::Input>();
    CharacterMotorC* m = motor.get();

    // Stands before the freeze test, so stamina also refills while the player is frozen.
    if (recover && !sprint && !dodging) {
        // A frame that gives a point does not count time.
        if (recoverStamina >= staminaRecover)
            StaminaRecovery();
        else
            recoverStamina += time.deltaTime;
    }

    if ((status_ && status_->freeze) || GameState::Of(world()).freezeAll || GameState::Of(world()).freezePlayer) {
        // The motor keeps its last input, so without this zero the player would walk on while
        // frozen.
        if (m) m->inputMoveDirection = vec3(0);
        return;
    }
    if (time.timeScale == 0) return;  // the motor keeps the inputs of the last frame

    engine::CharacterController* cc = controller.get();
    // DodgeRoll has taken control from the motor, so the roll is carried out here. `dir` is local
    // to the player and is turned into world space each frame.
    if (dodging) {
        if (cc) cc->Move(transform().TransformDirection(dir) * kRollSpeed * time.deltaTime);
        return;
    }
    if (!input || !m) return;

    if (dodgeRollSetting.canDodgeRoll) CheckDodgeRolls(*input);

    // Runs before the sprint block below, so a sprint that ends now no longer sets sprint speed in
    // this frame.
    if (sprint && (input->GetAxis("Vertical") < 0.02f || stamina <= 0 || input->GetButtonDown("Fire1") ||
                   input->GetKeyUp(engine::Key::LeftShift)))
        StopSprint();

    // Steers from the axes during the short lift and skips the jump, movement and sprint handling.
    // With gravity off, 8 units per second for 0.25 s lift the player about 2 units.
    if (airJump) {
        const vec3 push(input->GetAxis("Horizontal"), 2.0f, input->GetAxis("Vertical"));
        if (cc) cc->Move(transform().TransformDirection(push) * kAirJumpPush * time.deltaTime);
        return;
    }

    if (input->GetButtonDown("Jump") && !m->grounded && (doubleJump || (status_ && status_->hiddenStatus.doubleJump)))
        StartRoutine(DoubleJumping(), "DoubleJumping");

    ReadMovement(input);
    m->inputJump = mobileJumping || input->GetButton("Jump");

    if (sprint) {
        m->movement.maxForwardSpeed = sprintSpeed;
        m->movement.maxSidewaysSpeed = sprintSpeed;
        // Returning here also keeps a held shift key from starting a second Dasher.
        return;
    }
    if (input->GetKey(engine::Key::LeftShift) && input->GetAxis("Vertical") > 0 && OnGround() && canSprint &&
        stamina > 0) {
        // The motor's speed limits rise on the next frame, when the block above sees the flag.
        sprint = true;
        StartRoutine(Dasher(), "Dasher");
    }
}

void PlayerInputControllerC::CheckDodgeRolls(const engine::Input& input) {
    const float now = static_cast<float>(world().time().time);
    for (const RollCheck& check : kRollChecks) {
        // Both directions of an axis share one button, so the sign tells them apart: -0.5 on
        // "Vertical" times -1 is positive and matches only the backward entry.
        const float axis = input.GetAxis(check.button);
        if (!input.GetButtonDown(check.button) || axis * check.sign <= 0 || !OnGround()) continue;
        const bool crossHolds = check.crossIsAxis ? input.GetAxis(check.cross) == 0 : !input.GetButton(check.cross);
        if (!crossHolds) continue;
        const float sinceFirst = now - lastTime;
        lastTime = now;  // a tap outside the window becomes the new first tap
        if (sinceFirst > check.windowMin && sinceFirst < check.windowMax && axis * check.sign > kTapThreshold) {
            dir = check.dir;
            StartRoutine(DodgeRoll(dodgeRollSetting.*check.clip), "DodgeRoll");
        }
    }
}

// Expects a motor, which Update has checked before calling.
void PlayerInputControllerC::ReadMovement(const engine::Input* input) {
    const engine::vec2 move = ReadMoveInput(input, joyStick.get());
    moveHorizontal = move.x;
    moveVertical = move.y;
    vec3 v(moveHorizontal, 0, moveVertical);
    // A zero vector has no direction to normalise.
    if (v != vec3(0)) {
        // A stick pushed halfway asks for a quarter of the speed; a diagonal never for more
        // than full speed.
        const float length = std::min(1.0f, glm::length(v));
        // Both keys of a diagonal give a length of 1.41, capped to 1; a stick at 0.5 gives 0.25.
        v = motor_math::Normalized(v) * (length * length);
    }
    // The input is relative to the player, the motor's direction to the world.
    motor->inputMoveDirection = transform().rotation() * v;
}

// Restores walking speed and restarts the recovery delay from zero. The motor may be gone, but the
// stamina state is updated either way.
void PlayerInputControllerC::StopSprint() {
    sprint = false;
    // A sprint restarted in the same frame must not drain through two routines.
    StopRoutine("Dasher");
    recover = true;
    if (CharacterMotorC* m = motor.get()) {
        m->movement.maxForwardSpeed = walkSpeed;
        m->movement.maxSidewaysSpeed = walkSpeed;
    }
    recoverStamina = 0;
}

// Waits before it charges, so a sprint stopped within the first `useStamina` seconds costs
// nothing. It only drains; Update ends the sprint once stamina reaches zero.
engine::Routine PlayerInputControllerC::Dasher() {
    while (sprint) {
        co_await engine::WaitSeconds(useStamina);
        if (stamina > 0)
            stamina -= 1;
        else
            stamina = 0;
    }
}

// Takes the clip by value because the routine outlives the call, and DodgeRollNamed passes a
// temporary. All refusals come before the first change, so a refused roll costs no stamina and
// plays nothing.
engine::Routine PlayerInputControllerC::DodgeRoll(Clip anim) {
    CharacterMotorC* m = motor.get();
    if (stamina < kRollStaminaNeeded || dodging || !m || !m->canControl) co_return;
    if (!useMecanim) {
        PlayOnLayer(mainModel.get(), anim, kDodgeLayer);
    } else if (auto* mecanim = gameObject().GetComponent<PlayerMecanimAnimationC>(); mecanim && anim) {
        mecanim->AttackAnimation(anim.name());
    }
    // Set before the wait: it makes Update move the player and turns away a second roll until this
    // one ends.
    dodging = true;
    stamina -= static_cast<float>(dodgeRollSetting.staminaUse);
    if (status_) status_->dodge = true;
    m->canControl = false;

    co_await engine::WaitSeconds(kRollTime);

    if (status_) status_->dodge = false;
    recover = true;
    // The motor is fetched again because it may have been destroyed during the wait, which would
    // leave `m` dangling.
    if (CharacterMotorC* still = motor.get()) still->canControl = true;
    // The recovery delay counts from the end of the roll.
    recoverStamina = 0;
    dodging = false;
}

engine::Routine PlayerInputControllerC::DodgeRollNamed(std::string clipName) {
    std::string error;
    auto clip = world().assets().Load<engine::AnimationClip>(clipName, error);
    // A failed load is only logged; the roll itself still goes ahead.
    if (!clip) world().log().Warning("DodgeRoll: " + error);
    return DodgeRoll(Clip(std::move(clip), clipName));
}

// Uses two flags with different lifetimes: `airJump` covers the 0.25 s lift, while `airMove` stays
// set until landing and blocks another double jump.
engine::Routine PlayerInputControllerC::DoubleJumping() {
    if (airMove) co_return;  // one double jump per time in the air
    airJump = true;
    airMove = true;
    if (!useMecanim)
        if (auto* animation = gameObject().GetComponent<PlayerAnimationC>()) animation->DoubleJumpAnimation();
    // Update moves the player upwards itself during the lift, so the motor's gravity must not pull
    // against it.
    if (CharacterMotorC* m = motor.get()) m->freezeGravity = true;

    co_await engine::WaitSeconds(kAirJumpTime);

    if (CharacterMotorC* m = motor.get()) m->freezeGravity = false;
    airJump = false;
}

void PlayerInputControllerC::OnControllerColliderHit(const engine::ControllerColliderHit&) {
    // Landing ends the double jump; touching a wall in the air does not.
    if (airMove && OnGround()) {
        airMove = false;
        // Landing can come before the lift has run out, so gravity is given back here too.
        if (CharacterMotorC* m = motor.get()) m->freezeGravity = false;
    }
}

// In a native size of 1920 by 1080 the bar starts at (810, 960), and 50 of 100 stamina fills 150
// of its 300 units. A roll may cost more than is left and push stamina below zero, hence the floor
// on the width.
engine::Rect PlayerInputControllerC::GaugeFillRect() const {
    return {nativeSize.x / 2 - 150, nativeSize.y - 120, std::max(0.0f, 300 * stamina / maxStamina), 10};
}

void PlayerInputControllerC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui || !GaugeShown()) return;
    // Both rectangles are in `nativeSize` units, so the scale has to be set before drawing.
    gui->ScaleToScreen(nativeSize);
    gui->DrawTexture(GaugeFillRect(), staminaGauge);
    gui->DrawTexture(GaugeBorderRect(), staminaBorder);
}

// Leaves 3 units on every side of the full 300 by 10 bar.
engine::Rect PlayerInputControllerC::GaugeBorderRect() const {
    return {nativeSize.x / 2 - 153, nativeSize.y - 123, 306, 16};
}

}  // namespace game
