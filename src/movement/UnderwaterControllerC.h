#pragma once
// UnderwaterControllerC: the player's swim controls, switched on and off by the water
// (UnderwaterC) and never by itself. It moves the character controller directly, in three
// dimensions, with no gravity and no buoyancy: without input the swimmer stays where it is.
// "Jump" (or the on-screen swim-up button) rises along the swimmer's own up axis. Deep in the
// water the swimmer turns to wherever the camera looks; in the band near the surface (above
// `surfaceExit`) only a camera looking down 25 degrees or more turns it, to dive.
//
// The ground motor is off while swimming; its inputs are still written and only wait there.

#include <string>

#include "common/ClipPlayback.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/AttackState.h"
#include "status/StatusC.h"

namespace game {

class CharacterMotorC;

class UnderwaterControllerC : public engine::Component {
public:
    engine::Ref<CharacterMotorC> motor;
    float swimSpeed = 5.0f;
    engine::ObjectRef mainModel;
    engine::ObjectRef mainCam;
    Clip swimIdle;
    Clip swimForward;
    Clip swimRight;
    Clip swimLeft;
    Clip swimBack;
    float animationSpeed = 1.0f;
    float surfaceExit = 0;
    bool useMecanim = false;
    engine::Ref<engine::Animator> animator;
    std::string moveHorizontalState = "horizontal";
    std::string moveVerticalState = "vertical";
    std::string jumpState = "jump";
    bool mobileJumping = false;
    bool mobileMode = false;
    engine::ObjectRef joyStick;
    float moveHorizontal = 0;
    float moveVertical = 0;

    void Water_MobileJump() { mobileJumping = true; }
    void Water_MobileJumpRelease() { mobileJumping = false; }
    /// The water hands a state-machine-animated player over to swimming.
    void MecanimEnterWater();
    /// ... and back to the ground.
    void MecanimExitWater();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<UnderwaterControllerC>& t);

private:
    void Link();
    void Animate();
    /// The camera's pitch looks down by 25 degrees or more.
    bool CameraLooksDown() const;

    engine::Ref<StatusC> status_;
    engine::Ref<AttackState> attack_;
    bool linked_ = false;
};

}  // namespace game
