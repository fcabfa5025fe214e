#pragma once
// MountControllerC: a rideable creature or vehicle, on an object tagged "Mount" with its own
// CharacterMotorC, a character controller, a collider and an audio source.
//
// GetOn seats a rider: the rider becomes a child of `mountPoint`, its motor is switched off and
// the game-wide `freezePlayer` is set, which halts the player's own input, attacks, ailments and
// body turning. Once the get-on animation has played, the mount is steered with the named axes
// relative to the camera, always at `runSpeed`, and the camera orbits it. "f" or "Jump" gets
// the rider off: after the get-off animation the rider is detached and pushed towards
// `getOffPosition` for 0.12 s.
//
// A state-machine rider has no clip to time the animations by: the mount sets the trigger
// ("riding", "getoff") and waits until the rider's animator has left its state and played the
// state the trigger led to once (see AnimatorWait.h).
//
// Mounts survive map loads. "DestroySelf" (map transfer, loading a game) removes a mount nobody
// rides; "Deactivate" drops the rider at once and removes the mount.

#include <span>

#include "common/ClipPlayback.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/AttackState.h"

namespace game {

class CharacterMotorC;

/// The clips of a mount and its rider for clip-based animation.
struct MountLegacyC {
    Clip idleAnimation;    ///< mount, standing
    Clip movingAnimation;  ///< mount, moving
    Clip getOnAnimation;   ///< rider, getting on
    Clip getOffAnimation;  ///< rider, getting off
    Clip ridingAnimation;  ///< rider, seated

    static void Describe(engine::TypeBuilder<MountLegacyC>& t);
};

class MountControllerC : public engine::Component {
public:
    engine::ObjectRef mainModel;
    float runSpeed = 9.0f;
    engine::ObjectRef getOnPosition;
    engine::ObjectRef getOffPosition;
    engine::ObjectRef mountPoint;
    bool useMecanim = false;
    bool playerMecanim = false;
    engine::Asset<engine::AudioClip> walkingSound;
    MountLegacyC legacyAnimationSet;
    engine::Ref<engine::Animator> mecanimAnimator;
    bool onRiding = false;
    engine::ObjectRef player;
    engine::Ref<CharacterMotorC> motor;
    bool freeze = false;
    float moveHorizontal = 0;
    float moveVertical = 0;
    bool onGetOff = false;
    bool cameraChangeTarget = true;

    /// Seats the rider `pl`; nothing happens while someone rides.
    void GetOn(engine::GameObject* pl);
    /// Starts getting the rider off.
    void GetOff();
    /// Drops the rider at once and removes the mount (loading a game while riding).
    void Deactivate();
    /// Removes the mount unless it is ridden (map transfer, loading a game).
    void DestroySelf();

    engine::Routine GetOnRoutine();
    engine::Routine GetOffRoutine();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MountControllerC>& t);

private:
    void PlayMountIdle();
    /// Normal aiming with the camera on the mount, for a rider who carries SwitchAimModeC.
    void SetCameraMode();
    void PointCameraAt(engine::GameObject* target);
    void SetRiderMotor(bool enabled);
    void IgnoreRider(bool ignore);
    /// The rider's model (the attack controller's main model, else the rider itself).
    engine::GameObject* RiderModel();

    engine::Ref<AttackState> rider_;  // the rider's attack controller, when it has one
};

}  // namespace game
