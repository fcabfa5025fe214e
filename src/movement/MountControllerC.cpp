/*
 * Seats a rider on this object, steers the object from player input while ridden, and sets the
 * rider down again. GetOn and GetOff change the shared state at once and leave the animated part
 * to a routine, which holds `freeze` until it finishes. Update runs alongside: it gives no
 * steering while `freeze` is set, but still carries out the get-off push that the routine switches
 * on through `onGetOff`. The global freezePlayer flag stays set from GetOn until the dismount is
 * complete, and Deactivate is the immediate way out.
 */
#include "movement/MountControllerC.h"

#include "common/GameState.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"
#include "movement/AnimatorWait.h"
#include "movement/CharacterMotorC.h"
#include "movement/SwitchAimModeC.h"

namespace game {

namespace {
constexpr float kGetOffPushSpeed = 15.0f;  // units per second towards the get-off point
// Together with the push speed this bounds the nominal push: 15 units per second for 0.12 seconds
// is about 1.8 units, so a get-off point farther away is not reached.
constexpr float kGetOffPushSeconds = 0.12f;
constexpr float kGetOffReached = 0.1f;
constexpr float kMountFade = 0.3f;
constexpr int kRiderLayer = 2;  // the rider's get-on, riding and get-off clips play over its own
}  // namespace

void MountLegacyC::Describe(engine::TypeBuilder<MountLegacyC>& t) {
    t.Field("idleAnimation", &MountLegacyC::idleAnimation)
        .Field("movingAnimation", &MountLegacyC::movingAnimation)
        .Field("getOnAnimation", &MountLegacyC::getOnAnimation)
        .Field("getOffAnimation", &MountLegacyC::getOffAnimation)
        .Field("ridingAnimation", &MountLegacyC::ridingAnimation);
}

void MountControllerC::Describe(engine::TypeBuilder<MountControllerC>& t) {
    t.Field("mainModel", &MountControllerC::mainModel)
        .Field("runSpeed", &MountControllerC::runSpeed)
        .Field("getOnPosition", &MountControllerC::getOnPosition)
        .Field("getOffPosition", &MountControllerC::getOffPosition)
        .Field("mountPoint", &MountControllerC::mountPoint)
        .Field("useMecanim", &MountControllerC::useMecanim)
        .Field("playerMecanim", &MountControllerC::playerMecanim)
        .Field("walkingSound", &MountControllerC::walkingSound)
        .Field("legacyAnimationSet", &MountControllerC::legacyAnimationSet)
        .Field("mecanimAnimator", &MountControllerC::mecanimAnimator)
        .Field("onRiding", &MountControllerC::onRiding)
        .Field("player", &MountControllerC::player)
        .Field("motor", &MountControllerC::motor)
        .Field("freeze", &MountControllerC::freeze)
        .Field("moveHorizontal", &MountControllerC::moveHorizontal)
        .Field("moveVertical", &MountControllerC::moveVertical)
        .Field("onGetOff", &MountControllerC::onGetOff)
        .Field("cameraChangeTarget", &MountControllerC::cameraChangeTarget)
        .Method("GetOn", &MountControllerC::GetOn)
        .Method("GetOff", &MountControllerC::GetOff)
        .Method("Deactivate", &MountControllerC::Deactivate)
        .Method("DestroySelf", &MountControllerC::DestroySelf)
        .Method("GetOnRoutine", &MountControllerC::GetOnRoutine)
        .Method("GetOffRoutine", &MountControllerC::GetOffRoutine);
}

// Without a motor the mount can still be ridden and turned but does not travel, so later code
// tests `motor` before using it. Only the forward and sideways limits are set, as Update turns the
// mount to face its direction of travel.
void MountControllerC::Start() {
    world().DontDestroyOnLoad(gameObject());
    if (!mainModel) mainModel = &gameObject();
    if (!mecanimAnimator && useMecanim) mecanimAnimator = mainModel->GetComponent<engine::Animator>();
    motor = gameObject().GetComponent<CharacterMotorC>();
    if (!motor) {
        world().log().Warning(gameObject().name() + ": a mount moves through its own CharacterMotorC; it has none");
        return;
    }
    motor->movement.maxForwardSpeed = runSpeed;
    motor->movement.maxSidewaysSpeed = runSpeed;
}

// Falls back to the player object when the rider has no AttackState or no model of its own; null
// once the player is gone.
engine::GameObject* MountControllerC::RiderModel() {
    engine::GameObject* model = rider_ ? rider_->MainModel() : nullptr;
    return model ? model : player.get();
}

void MountControllerC::SetRiderMotor(bool enabled) {
    if (CharacterMotorC* riderMotor = player ? player->GetComponent<CharacterMotorC>() : nullptr)
        riderMotor->SetEnabled(enabled);
}

// Needs `player` to be set and a collider on both objects, otherwise nothing changes. The rider
// sits within reach of the mount's collider, so the pair must not collide while mounted.
void MountControllerC::IgnoreRider(bool ignore) {
    engine::Physics* physics = world().Get<engine::Physics>();
    engine::Collider* own = gameObject().GetComponent<engine::Collider>();
    engine::Collider* theirs = player ? player->GetComponent<engine::Collider>() : nullptr;
    if (physics && own && theirs) physics->IgnoreCollision(*own, *theirs, ignore);
}

void MountControllerC::PlayMountIdle() {
    if (useMecanim) {
        if (mecanimAnimator) mecanimAnimator->SetBool("run", false);
    } else if (engine::Animation* animation = mainModel ? mainModel->GetComponent<engine::Animation>() : nullptr) {
        // ClipState adds the clip to the Animation when it is not there yet, so the cross-fade by
        // name has a state to find.
        if (ClipState(*animation, legacyAnimationSet.idleAnimation))
            animation->CrossFade(legacyAnimationSet.idleAnimation.name(), kMountFade);
    }
}

// Leaves aiming and returns the orbit camera to its normal height without lock-on. It also targets
// the mount, so a caller that wants another target must call PointCameraAt afterwards. A player
// without SwitchAimModeC skips all of this, yet PointCameraAt still works.
void MountControllerC::SetCameraMode() {
    SwitchAimModeC* aim = player ? player->GetComponent<SwitchAimModeC>() : nullptr;
    if (!aim) return;
    if (rider_) rider_->SetRaycastAiming(false);
    engine::GameObject* camera = world().FindWithTag("MainCamera");
    if (ARPGcameraC* orbit = camera ? camera->GetComponent<ARPGcameraC>() : nullptr) {
        orbit->target = &gameObject();
        orbit->targetHeight = aim->targetHeightNormal;
        orbit->lockOn = false;
    }
}

void MountControllerC::PointCameraAt(engine::GameObject* target) {
    engine::GameObject* camera = world().FindWithTag("MainCamera");
    if (ARPGcameraC* orbit = camera ? camera->GetComponent<ARPGcameraC>() : nullptr) orbit->target = target;
}

// Ignored while someone is riding or when `pl` is null. `player` and `rider_` are stored first
// because the helpers called below read them.
void MountControllerC::GetOn(engine::GameObject* pl) {
    if (onRiding || !pl) return;
    player = pl;
    rider_ = pl->GetComponent<AttackState>();
    // Chooses the rider's animation path only; the mount's own path depends on `useMecanim`, so
    // the two may differ.
    playerMecanim = rider_ && rider_->UsesMecanim();
    onRiding = true;
    IgnoreRider(true);
    if (getOnPosition)
        pl->transform().SetPositionAndRotation(getOnPosition->transform().position(),
                                               getOnPosition->transform().rotation());
    if (!mountPoint) mountPoint = &gameObject();
    pl->transform().SetParent(&mountPoint->transform(), true);
    GameState::Of(world()).freezePlayer = true;
    SetRiderMotor(false);
    // Update reads no riding keys until GetOnRoutine clears this, so the rider cannot dismount
    // halfway through getting on.
    freeze = true;
    StartRoutine(GetOnRoutine(), "GetOnRoutine");
}

engine::Routine MountControllerC::GetOnRoutine() {
    engine::GameObject* model = RiderModel();
    if (playerMecanim) {
        engine::Animator* animator = model ? model->GetComponent<engine::Animator>() : nullptr;
        if (animator) animator->SetTrigger("riding");
        co_await WaitForTriggeredState(animator);
    } else {
        PlayOnLayer(model, legacyAnimationSet.getOnAnimation, kRiderLayer);
        co_await engine::WaitSeconds(ClipLength(legacyAnimationSet.getOnAnimation));
        // The model is looked up again because the player may have gone during the wait.
        StopClip(RiderModel(), legacyAnimationSet.getOnAnimation);
        PlayOnLayer(RiderModel(), legacyAnimationSet.ridingAnimation, kRiderLayer);
    }
    if (cameraChangeTarget) {
        SetCameraMode();
        PointCameraAt(&gameObject());
    }
    freeze = false;
}

// Clears `onRiding` first, which ends steering at once, while freezePlayer stays set until
// GetOffRoutine ends.
void MountControllerC::GetOff() {
    onRiding = false;
    PlayMountIdle();
    SetRiderMotor(true);
    freeze = true;
    StartRoutine(GetOffRoutine(), "GetOffRoutine");
}

engine::Routine MountControllerC::GetOffRoutine() {
    engine::GameObject* model = RiderModel();
    if (playerMecanim) {
        engine::Animator* animator = model ? model->GetComponent<engine::Animator>() : nullptr;
        if (animator) animator->SetTrigger("getoff");
        co_await WaitForTriggeredState(animator);
    } else {
        StopClip(model, legacyAnimationSet.ridingAnimation);
        PlayOnLayer(model, legacyAnimationSet.getOffAnimation, kRiderLayer);
        co_await engine::WaitSeconds(ClipLength(legacyAnimationSet.getOffAnimation));
        StopClip(RiderModel(), legacyAnimationSet.getOffAnimation);
    }
    if (player) player->transform().SetParent(nullptr, true);
    // Update pushes the rider towards the get-off point while this is set. The rider is detached
    // beforehand, so the push moves a free object and not a child of the mount.
    onGetOff = true;
    co_await engine::WaitSeconds(kGetOffPushSeconds);
    onGetOff = false;
    // Collision comes back only after the push, since the rider starts it from the seat and would
    // otherwise be blocked by the mount.
    IgnoreRider(false);
    if (cameraChangeTarget) {
        SetCameraMode();
        PointCameraAt(player.get());
    }
    freeze = false;
    GameState::Of(world()).freezePlayer = false;
}

// Dismounts without waiting for clips or pushing the rider, then destroys the mount. The rider is
// detached and the camera pointed back at the player before that, so neither depends on the
// destroyed object.
void MountControllerC::Deactivate() {
    onRiding = false;
    SetRiderMotor(true);
    if (player) player->transform().SetParent(nullptr, true);
    if (cameraChangeTarget) {
        SetCameraMode();
        PointCameraAt(player.get());
    }
    engine::GameObject* model = RiderModel();
    if (playerMecanim) {
        if (engine::Animator* animator = model ? model->GetComponent<engine::Animator>() : nullptr)
            animator->SetTrigger("getoff");
    } else {
        StopClip(model, legacyAnimationSet.ridingAnimation);
    }
    freeze = false;
    GameState::Of(world()).freezePlayer = false;
    world().Destroy(&gameObject());
}

// Leaves a ridden mount alone; Deactivate is the call that releases the rider first.
void MountControllerC::DestroySelf() {
    if (!onRiding) world().Destroy(&gameObject());
}

void MountControllerC::Update() {
    GameState& state = GameState::Of(world());
    const float dt = world().time().deltaTime;
    // Runs before the `freeze` test below because `freeze` is set throughout the dismount. The
    // distance test ends the push near the point and keeps normalize away from a zero vector. At
    // 0.02 seconds a frame each move is 0.3 units.
    if (onGetOff && getOffPosition && player) {
        const engine::vec3 d = getOffPosition->transform().position() - player->transform().position();
        if (glm::length(d) > kGetOffReached)
            if (auto* controller = player->GetComponent<engine::CharacterController>())
                controller->Move(glm::normalize(d) * kGetOffPushSpeed * dt);
    }
    // The rider vanished while mounted, so no dismount will run to release the global freeze; it
    // is released here.
    if (onRiding && !player) {
        state.freezePlayer = false;
        onRiding = false;
        PlayMountIdle();
    }
    if (state.freezeAll || freeze) {
        // The motor keeps using the last direction it was given, so it must be zeroed or the mount
        // would go on moving.
        if (motor) motor->inputMoveDirection = engine::vec3(0);
        return;
    }
    if (world().time().timeScale == 0) return;
    const engine::Input* input = world().Get<engine::Input>();
    if (!input) return;
    if (onRiding && (input->GetKeyDown("f") || input->GetButtonDown("Jump"))) GetOff();
    // Also ends the frame in which GetOff was just called.
    if (!onRiding) return;

    // Testing the raw axes stops the steering as soon as the keys are released, whatever GetAxis
    // still returns.
    if (input->GetAxisRaw("Horizontal") == 0 && input->GetAxisRaw("Vertical") == 0) {
        moveHorizontal = 0;
        moveVertical = 0;
    } else {
        moveHorizontal = input->GetAxis("Horizontal");
        moveVertical = input->GetAxis("Vertical");
    }
    // Steering is relative to the camera's view flattened to the ground. World forward stands in
    // when there is no camera or it looks straight up or down, where the flattened vector has no
    // direction.
    engine::vec3 f{0, 0, 1};
    if (engine::GameObject* camera = world().FindWithTag("MainCamera")) {
        f = camera->transform().forward();
        f.y = 0;
        f = glm::dot(f, f) > 1e-8f ? glm::normalize(f) : engine::vec3(0, 0, 1);
    }
    // The flat forward turned a quarter to the right: forward (0, 0, 1) gives (1, 0, 0), and
    // forward (1, 0, 0) gives (0, 0, -1).
    const engine::vec3 r{f.z, 0, -f.x};
    const engine::vec3 t = moveHorizontal * r + moveVertical * f;
    const bool steering = moveHorizontal != 0 || moveVertical != 0;
    const bool any = glm::dot(t, t) > 1e-12f;
    if (steering && any) transform().SetForward(glm::normalize(t));
    // Starting the sound only when the source is idle lets it play through instead of restarting
    // every frame.
    if (steering && walkingSound)
        if (auto* source = gameObject().GetComponent<engine::AudioSource>(); source && !source->isPlaying()) {
            source->clip = walkingSound;
            source->Play();
        }
    // Unit length keeps diagonals from being faster: both axes at 1 give a length of about 1.41,
    // reduced to 1. A partly tilted stick therefore also asks for full speed.
    if (motor) motor->inputMoveDirection = any ? glm::normalize(t) : engine::vec3(0);

    // The animation follows GetAxis directly, so the moving clip can outlast the steering values
    // zeroed above.
    const bool axes = input->GetAxis("Horizontal") != 0 || input->GetAxis("Vertical") != 0;
    if (useMecanim) {
        if (mecanimAnimator) mecanimAnimator->SetBool("run", axes);
    } else if (axes) {
        if (engine::Animation* animation = mainModel ? mainModel->GetComponent<engine::Animation>() : nullptr)
            if (ClipState(*animation, legacyAnimationSet.movingAnimation))
                animation->CrossFade(legacyAnimationSet.movingAnimation.name(), kMountFade);
    } else {
        PlayMountIdle();
    }
}

}  // namespace game
