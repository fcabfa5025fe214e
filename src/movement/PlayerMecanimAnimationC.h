#pragma once
// PlayerMecanimAnimationC: state-machine animation of the player. Every frame it feeds the
// movement input into two float parameters and keeps bool parameters for being in the air and
// flinching; other components make it play named states for attacks, dodges and knock-downs.
// While an attack is cast or the player flinches, the movement and jump parameters are left as
// they are. It keeps updating while the game is paused. At setup it tells the attack controller
// that the animator is in use.
//
// The movement stick is the `joyStick` object's engine::Joystick.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/AttackState.h"

namespace game {

class PlayerMecanimAnimationC : public engine::Component {
public:
    engine::ObjectRef player;
    engine::ObjectRef mainModel;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> controller;
    std::string moveHorizontalState = "horizontal";
    std::string moveVerticalState = "vertical";
    std::string jumpState = "jump";
    std::string hurtState = "hurt";
    bool jumping = false;
    bool attacking = false;
    bool flinch = false;
    engine::ObjectRef joyStick;
    float moveHorizontal = 0;
    float moveVertical = 0;

    /// Clears the jump parameter and plays the state `anim` (attacks, skills, dodge rolls).
    void AttackAnimation(std::string anim);
    /// Plays the state `anim` (knock-down, launch and get-up clips).
    void PlayAnim(std::string anim);
    /// Sets the integer "weaponType" and plays the state `idle`.
    void SetWeaponType(int val, std::string idle);

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<PlayerMecanimAnimationC>& t);

private:
    engine::Ref<AttackState> attack_;
};

}  // namespace game
