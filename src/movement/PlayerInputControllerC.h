#pragma once
// PlayerInputControllerC: turns the player's input into the character motor's two inputs (a
// world-space move direction relative to the player's facing, and jump held), and adds four
// moves of its own: sprinting on stamina, the dodge roll (double-tap a direction; every hit is
// evaded for half a second), the double jump, and stamina recovery shown as a gauge. The roll
// and the double jump's push move the character controller directly, past the motor.
//
// Reads the named axes and buttons "Horizontal", "Vertical", "Jump" and "Fire1", the left Shift
// key, and the on-screen movement stick (`joyStick`, an object with an engine::Joystick) while
// neither direction button is held. The on-screen jump button calls MobileJump and
// MobileJumpRelease; the "Jump" button held works the same way, so keyboards and pads jump too.
//
// "On the ground" means the controller's last move touched something below it.

#include "common/ClipPlayback.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/CharacterMotorC.h"

namespace engine {
class Input;
}

namespace game {

class StatusC;

struct DodgeSetting {
    bool canDodgeRoll = false;
    /// Stamina paid per roll (a roll needs 25 to start, whatever it costs).
    int staminaUse = 25;
    Clip dodgeForward;
    Clip dodgeLeft;
    Clip dodgeRight;
    Clip dodgeBack;

    static void Describe(engine::TypeBuilder<DodgeSetting>& t);
};

class PlayerInputControllerC : public engine::Component {
public:
    /// Plays the dodge clips; defaults to the status's main model.
    engine::ObjectRef mainModel;
    float walkSpeed = 6.0f;
    float sprintSpeed = 12.0f;
    bool canSprint = true;
    bool sprint = false;
    bool recover = false;
    /// Seconds before the first point of stamina comes back.
    float staminaRecover = 1.4f;
    /// Seconds per point of stamina drained while sprinting.
    float useStamina = 0.04f;
    bool dodging = false;
    engine::Asset<engine::Texture> staminaGauge;
    engine::Asset<engine::Texture> staminaBorder;
    float maxStamina = 100;
    float stamina = 100;
    /// Time of the last first tap, shared by the four roll directions.
    float lastTime = 0;
    float recoverStamina = 0;
    /// Direction of the current roll in the player's own frame.
    engine::vec3 dir{0, 0, 1};
    bool doubleJump = false;
    /// The double jump's upward push is running.
    bool airJump = false;
    /// A double jump was used since the last landing.
    bool airMove = false;
    bool useMecanim = true;
    bool mobileMode = true;
    bool mobileJumping = false;
    DodgeSetting dodgeRollSetting;
    engine::Ref<CharacterMotorC> motor;
    engine::Ref<engine::CharacterController> controller;
    engine::ObjectRef joyStick;
    /// Read by the camera only.
    engine::ObjectRef joyStick_Aim;
    float moveHorizontal = 0;
    float moveVertical = 0;
    engine::vec2 nativeSize{640, 480};

    void MobileJump() { mobileJumping = true; }
    void MobileJumpRelease() { mobileJumping = false; }

    engine::Routine DoubleJumping();
    engine::Routine Dasher();
    engine::Routine DodgeRoll(Clip anim);
    /// DodgeRoll with a content clip named `clipName` (how messages start a roll).
    engine::Routine DodgeRollNamed(std::string clipName);
    /// One point of stamina back.
    void StaminaRecovery();

    /// The gauge is drawn while a sprint, a roll or the recovery runs.
    bool GaugeShown() const { return sprint || recover || dodging; }
    /// Fill and frame of the gauge in the `nativeSize` virtual screen; the fill is empty, not
    /// reversed, while a roll has taken stamina below zero.
    engine::Rect GaugeFillRect() const;
    engine::Rect GaugeBorderRect() const;

    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    /// Draws the stamina gauge.
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<PlayerInputControllerC>& t);

private:
    bool OnGround() const;
    void CheckDodgeRolls(const engine::Input& input);
    void ReadMovement(const engine::Input* input);
    void StopSprint();

    engine::Ref<StatusC> status_;
};

}  // namespace game
