/*
 * Turns stick, button and on-screen input into swimming movement and its animation. Update stops
 * early on freeze or pause; otherwise it builds one vector in the swimmer's own axes, hands it to
 * the motor, may turn the object to the camera, moves the character controller and lets Animate
 * show the same input. `moveHorizontal` and `moveVertical` carry that input from Update to
 * Animate. Start takes the model, camera and animator names from components on the same object,
 * while MecanimEnterWater and MecanimExitWater switch the animator's state around the swim.
 */
#include "movement/UnderwaterControllerC.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/CharacterMotorC.h"
#include "movement/MovementInput.h"
#include "movement/PlayerInputControllerC.h"
#include "movement/PlayerMecanimAnimationC.h"

namespace game {

namespace {
// Twice the weight of a sideways or forward input of 1, so rising dominates a mixed direction: (0,
// 2, 1) normalises to about (0, 0.89, 0.45).
constexpr float kRiseInput = 2.0f;
constexpr float kDiveLookDown = 25.0f;  // degrees of camera pitch that turn a swimmer near the surface
constexpr float kSwimTurnThreshold = 0.1f;
constexpr float kSwimFade = 0.3f;
const char* const kSwimmingParameter = "swimming";
}  // namespace

void UnderwaterControllerC::Describe(engine::TypeBuilder<UnderwaterControllerC>& t) {
    t.Field("motor", &UnderwaterControllerC::motor)
        .Field("swimSpeed", &UnderwaterControllerC::swimSpeed)
        .Field("mainModel", &UnderwaterControllerC::mainModel)
        .Field("mainCam", &UnderwaterControllerC::mainCam)
        .Field("swimIdle", &UnderwaterControllerC::swimIdle)
        .Field("swimForward", &UnderwaterControllerC::swimForward)
        .Field("swimRight", &UnderwaterControllerC::swimRight)
        .Field("swimLeft", &UnderwaterControllerC::swimLeft)
        .Field("swimBack", &UnderwaterControllerC::swimBack)
        .Field("animationSpeed", &UnderwaterControllerC::animationSpeed)
        .Field("surfaceExit", &UnderwaterControllerC::surfaceExit)
        .Field("useMecanim", &UnderwaterControllerC::useMecanim)
        .Field("animator", &UnderwaterControllerC::animator)
        .Field("moveHorizontalState", &UnderwaterControllerC::moveHorizontalState)
        .Field("moveVerticalState", &UnderwaterControllerC::moveVerticalState)
        .Field("jumpState", &UnderwaterControllerC::jumpState)
        .Field("mobileJumping", &UnderwaterControllerC::mobileJumping)
        .Field("mobileMode", &UnderwaterControllerC::mobileMode)
        .Field("joyStick", &UnderwaterControllerC::joyStick)
        .Field("moveHorizontal", &UnderwaterControllerC::moveHorizontal)
        .Field("moveVertical", &UnderwaterControllerC::moveVertical)
        .Method("Water_MobileJump", &UnderwaterControllerC::Water_MobileJump)
        .Method("Water_MobileJumpRelease", &UnderwaterControllerC::Water_MobileJumpRelease)
        .Method("MecanimEnterWater", &UnderwaterControllerC::MecanimEnterWater)
        .Method("MecanimExitWater", &UnderwaterControllerC::MecanimExitWater);
}

// Runs its lookups once, for whichever of Start, Update or MecanimEnterWater comes first. The flag
// is set even when a lookup finds nothing, so a component added later is not picked up.
void UnderwaterControllerC::Link() {
    if (linked_) return;
    linked_ = true;
    status_ = gameObject().GetComponent<StatusC>();
    attack_ = gameObject().GetComponent<AttackState>();
}

void UnderwaterControllerC::Start() {
    Link();
    motor = gameObject().GetComponent<CharacterMotorC>();
    useMecanim = attack_ && attack_->UsesMecanim();
    mainModel = attack_ ? attack_->MainModel() : nullptr;
    // Without an attack component, or with one that names no model, the clips are looked for on
    // this object itself.
    if (!mainModel) mainModel = &gameObject();
    mainCam = attack_ ? attack_->MainCamera() : nullptr;
    if (!useMecanim) {
        // `swimIdle` is left out, so `animationSpeed` affects the four directional clips only.
        for (const Clip* clip : {&swimForward, &swimRight, &swimLeft, &swimBack})
            SetClipSpeed(mainModel.get(), *clip, animationSpeed);
    } else if (const auto* ground = gameObject().GetComponent<PlayerMecanimAnimationC>()) {
        // Swimming feeds the same animator and parameter names as the ground animation, replacing
        // the defaults declared in the header.
        animator = ground->animator;
        moveHorizontalState = ground->moveHorizontalState;
        moveVerticalState = ground->moveVerticalState;
        jumpState = ground->jumpState;
    }
    if (const auto* input = gameObject().GetComponent<PlayerInputControllerC>()) joyStick = input->joyStick;
    mobileMode = true;
}

void UnderwaterControllerC::MecanimEnterWater() {
    Link();
    useMecanim = attack_ && attack_->UsesMecanim();
    if (const auto* ground = gameObject().GetComponent<PlayerMecanimAnimationC>()) animator = ground->animator;
    if (engine::Animator* a = animator.get()) {
        // Leaving `jumpState` set would keep the jump flag on alongside swimming. The idle clip's
        // name is then passed to Play, so it has to be a name the animator knows.
        a->SetBool(jumpState, false);
        a->SetBool(kSwimmingParameter, true);
        if (!swimIdle.name().empty()) a->Play(swimIdle.name());
    }
}

void UnderwaterControllerC::MecanimExitWater() {
    if (engine::Animator* a = animator.get()) {
        a->SetBool(kSwimmingParameter, false);
        // `jumpState` serves twice here: as the bool parameter and as the name handed to Play.
        a->SetBool(jumpState, true);
        a->Play(jumpState);
    }
}

bool UnderwaterControllerC::CameraLooksDown() const {
    if (!mainCam) return false;
    // An upward look fails in either notation: as -10 it misses the lower bound, as 350 the upper
    // one.
    const float pitch = mainCam->transform().eulerAngles().x;
    return pitch >= kDiveLookDown && pitch <= 180.0f;
}

void UnderwaterControllerC::Update() {
    Link();
    if (status_ && status_->freeze) {
        // Clears the direction left from the last frame, since the return skips the code that
        // would overwrite it.
        if (motor) motor->inputMoveDirection = engine::vec3(0);
        return;
    }
    if (world().time().timeScale == 0) return;
    const engine::Input* input = world().Get<engine::Input>();
    const bool jumpHeld = input && input->GetButton("Jump");
    const float rise = jumpHeld || mobileJumping ? kRiseInput : 0.0f;
    const engine::vec2 move = ReadMoveInput(input, joyStick.get());
    moveHorizontal = move.x;
    moveVertical = move.y;

    // x is sideways, y up and z forward, all relative to the swimmer; `own.rotation()` takes them
    // into the world below.
    engine::vec3 v{moveHorizontal, rise, moveVertical};
    const float length = glm::length(v);
    // The check avoids dividing by zero when there is no input. Length is capped at 1 and then
    // squared, which softens small stick movements: 0.5 becomes 0.25, while a lone rise of 2
    // becomes 1.
    if (length > 0) {
        const float scale = std::min(1.0f, length);
        v = v / length * scale * scale;
    }
    engine::Transform& own = transform();
    if (motor) {
        motor->inputMoveDirection = own.rotation() * v;
        // In mobile mode only the on-screen button reaches the motor's jump input, though `rise`
        // above accepts either source.
        motor->inputJump = mobileMode ? mobileJumping : jumpHeld;
    }
    const float height = own.position().y;
    const bool deep = height < surfaceExit;
    // Deep down, forward or backward input turns the swimmer; near the surface only forward input
    // does. Sideways or rising input alone leaves the heading as it is.
    if (mainCam && ((moveVertical != 0 && deep) || (!deep && moveVertical > 0 && CameraLooksDown())))
        own.SetRotation(mainCam->transform().rotation());
    // Reads the rotation again after the possible turn, so this frame's move already follows the
    // camera. At full input, speed 5 and a frame of 0.02 s the step is 0.1 units.
    if (auto* controller = gameObject().GetComponent<engine::CharacterController>())
        controller->Move(own.rotation() * v * swimSpeed * world().time().deltaTime);
    Animate();
}

void UnderwaterControllerC::Animate() {
    if (useMecanim) {
        if (engine::Animator* a = animator.get()) {
            a->SetFloat(moveHorizontalState, moveHorizontal);
            a->SetFloat(moveVerticalState, moveVertical);
        }
        return;
    }
    // Sideways input is tested first and wins over forward: (0.5, 1) plays `swimRight`. Inputs
    // within 0.1 of zero on both axes, including a pure rise, keep the idle clip.
    const Clip* clip = &swimIdle;
    if (moveHorizontal > kSwimTurnThreshold)
        clip = &swimRight;
    else if (moveHorizontal < -kSwimTurnThreshold)
        clip = &swimLeft;
    else if (moveVertical > kSwimTurnThreshold)
        clip = &swimForward;
    else if (moveVertical < -kSwimTurnThreshold)
        clip = &swimBack;
    engine::Animation* animation = mainModel ? mainModel->GetComponent<engine::Animation>() : nullptr;
    if (animation && ClipState(*animation, *clip)) animation->CrossFade(clip->name(), kSwimFade);
}

}  // namespace game
