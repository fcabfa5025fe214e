/*
 * Copies the attack controller's casting and flinching state each frame, then passes ground
 * contact and movement input on to the animator. Start links the attack controller and the
 * animator that the other methods use. Without an animator the fields are still updated, and
 * without an attack controller the player counts as neither casting nor flinching.
 */
#include "movement/PlayerMecanimAnimationC.h"

#include "common/GameState.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/MovementInput.h"

namespace game {

void PlayerMecanimAnimationC::Describe(engine::TypeBuilder<PlayerMecanimAnimationC>& t) {
    using C = PlayerMecanimAnimationC;
    t.Field("player", &C::player)
        .Field("mainModel", &C::mainModel)
        .Field("animator", &C::animator)
        .Field("controller", &C::controller)
        .Field("moveHorizontalState", &C::moveHorizontalState)
        .Field("moveVerticalState", &C::moveVerticalState)
        .Field("jumpState", &C::jumpState)
        .Field("hurtState", &C::hurtState)
        .Field("jumping", &C::jumping)
        .Field("attacking", &C::attacking)
        .Field("flinch", &C::flinch)
        .Field("joyStick", &C::joyStick)
        .Field("moveHorizontal", &C::moveHorizontal)
        .Field("moveVertical", &C::moveVertical)
        .Method("AttackAnimation", &C::AttackAnimation)
        .Method("PlayAnim", &C::PlayAnim)
        .Method("SetWeaponType", &C::SetWeaponType);
}

void PlayerMecanimAnimationC::Start() {
    if (!player) player = &gameObject();
    attack_ = gameObject().GetComponent<AttackState>();
    // The attack controller's model, when it has one, replaces a mainModel that was already set;
    // the component's own object is the last resort.
    if (engine::GameObject* model = attack_ ? attack_->MainModel() : nullptr)
        mainModel = model;
    else if (!mainModel)
        mainModel = &gameObject();
    if (!animator && mainModel) animator = mainModel->GetComponent<engine::Animator>();
    controller = player->GetComponent<engine::CharacterController>();
    if (attack_) attack_->SetUseMecanim(true);
}

void PlayerMecanimAnimationC::Update() {
    engine::Animator* a = animator.get();
    const AttackState* attack = attack_.get();
    attacking = attack && attack->Casting();
    flinch = attack && attack->Flinching();
    // Written ahead of the early return, so a flinch shows at once and is cleared even while an
    // attack is being cast.
    if (a) a->SetBool(hurtState, flinch);
    if (attacking || flinch) return;
    if (GameState::Of(world()).freezeAll || GameState::Of(world()).freezePlayer) return;

    if (!TouchedGroundBelow(controller.get())) {
        jumping = true;
        if (a) a->SetBool(jumpState, true);
        // Leaving here keeps the two movement parameters at their last grounded values for the
        // whole time in the air.
        return;
    }
    const engine::vec2 move = ReadMoveInput(world().Get<engine::Input>(), joyStick.get());
    moveHorizontal = move.x;
    moveVertical = move.y;
    if (a) {
        a->SetFloat(moveHorizontalState, moveHorizontal);
        a->SetFloat(moveVerticalState, moveVertical);
    }
    // The flag remembers the airborne frames, so landing clears the parameter once.
    if (jumping) {
        jumping = false;
        if (a) a->SetBool(jumpState, false);
    }
}

void PlayerMecanimAnimationC::AttackAnimation(std::string anim) {
    if (engine::Animator* a = animator.get()) {
        // While an attack is cast, Update returns before its ground test, so the parameter stays
        // cleared in mid-air; otherwise the next airborne update sets it again.
        a->SetBool(jumpState, false);
        a->Play(anim);
    }
}

void PlayerMecanimAnimationC::PlayAnim(std::string anim) {
    if (engine::Animator* a = animator.get()) a->Play(anim);
}

void PlayerMecanimAnimationC::SetWeaponType(int val, std::string idle) {
    if (engine::Animator* a = animator.get()) {
        a->SetInteger("weaponType", val);
        a->Play(idle);
    }
}

}  // namespace game
