/*
 * Picks one base clip per frame for the player's model and lays jump clips over it. Start finds
 * the AttackState and settles the model and clip speeds; after that Update checks pause, freeze,
 * ground contact and input in that order, and the first that applies decides the clip. The model
 * reference is shared by all of this, so it must be settled before clips are given speeds or
 * layers.
 */
#include "movement/PlayerAnimationC.h"

#include "common/GameState.h"

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/MovementInput.h"

namespace game {
namespace {
constexpr float kDeadZone = 0.1f;
constexpr int kOverlayLayer = 2;
constexpr int kHurtLayer = 5;
}  // namespace

void PlayerAnimationC::Describe(engine::TypeBuilder<PlayerAnimationC>& t) {
    using C = PlayerAnimationC;
    t.Field("runMaxAnimationSpeed", &C::runMaxAnimationSpeed)
        .Field("backMaxAnimationSpeed", &C::backMaxAnimationSpeed)
        .Field("player", &C::player)
        .Field("mainModel", &C::mainModel)
        .Field("idle", &C::idle)
        .Field("run", &C::run)
        .Field("right", &C::right)
        .Field("left", &C::left)
        .Field("back", &C::back)
        .Field("jump", &C::jump)
        .Field("jumpUp", &C::jumpUp)
        .Field("hurt", &C::hurt)
        .Field("doubleJump", &C::doubleJump)
        .Field("joyStick", &C::joyStick)
        .Field("moveHorizontal", &C::moveHorizontal)
        .Field("moveVertical", &C::moveVertical)
        .Method("AnimationSpeedSet", &C::AnimationSpeedSet)
        .Method("DoubleJumpAnimation", &C::DoubleJumpAnimation);
}

// The attack controller's model replaces even a `mainModel` that was already set; the own object
// only fills an empty field.
void PlayerAnimationC::TakeModel() {
    if (engine::GameObject* model = attack_ ? attack_->MainModel() : nullptr)
        mainModel = model;
    else if (!mainModel)
        mainModel = &gameObject();
}

void PlayerAnimationC::Start() {
    if (!player) player = &gameObject();
    attack_ = gameObject().GetComponent<AttackState>();
    if (attack_) attack_->SetUseMecanim(false);
    AnimationSpeedSet();
    // Needs the model that AnimationSpeedSet has just settled.
    if (hurt) SetClipLayer(mainModel.get(), hurt, kHurtLayer);
}

void PlayerAnimationC::AnimationSpeedSet() {
    // Looked up here as well, so that a call arriving before Start still finds the attack
    // controller.
    if (!attack_) attack_ = gameObject().GetComponent<AttackState>();
    TakeModel();
    engine::GameObject* model = mainModel.get();
    SetClipSpeed(model, run, runMaxAnimationSpeed);
    SetClipSpeed(model, right, runMaxAnimationSpeed);
    SetClipSpeed(model, left, runMaxAnimationSpeed);
    SetClipSpeed(model, back, backMaxAnimationSpeed);
}

void PlayerAnimationC::DoubleJumpAnimation() {
    if (doubleJump) PlayOnLayer(mainModel.get(), doubleJump, kOverlayLayer);
}

// The order of the tests is the priority: (0.7, 0.7) gives `right`, while (0.05, -0.5) falls
// through to `back`. The comparisons are strict, so exactly 0.1 still counts as no input.
const Clip& PlayerAnimationC::GroundClip(float horizontal, float vertical) const {
    if (horizontal > kDeadZone) return right;
    if (horizontal < -kDeadZone) return left;
    if (vertical > kDeadZone) return run;
    if (vertical < -kDeadZone) return back;
    return idle;
}

void PlayerAnimationC::Update() {
    // Returning before any clip is chosen leaves the current one in place during a pause.
    if (world().time().timeScale == 0) return;
    engine::GameObject* model = mainModel.get();
    if (GameState::Of(world()).freezeAll || GameState::Of(world()).freezePlayer) {
        CrossFadeTo(model, idle);
        return;
    }
    const engine::Input* input = world().Get<engine::Input>();
    const engine::vec2 move = ReadMoveInput(input, joyStick.get());
    moveHorizontal = move.x;
    moveVertical = move.y;

    engine::GameObject* body = player.get();
    // A missing body or controller reads as airborne and shows the jump clip.
    if (!TouchedGroundBelow(body ? body->GetComponent<engine::CharacterController>() : nullptr)) {
        CrossFadeTo(model, jump);
        return;
    }
    CrossFadeTo(model, GroundClip(moveHorizontal, moveVertical));
    // Reached only on the ground, so a second press in the air does not replay the jump-up
    // overlay; DoubleJumpAnimation covers that case.
    if (input && input->GetButtonDown("Jump") && jumpUp) PlayOnLayer(model, jumpUp, kOverlayLayer);
}

}  // namespace game
