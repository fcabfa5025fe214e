/*
 * Runs a small state machine in `flying` that moves a monster between hovering, sinking, standing
 * and climbing. Update chooses the transitions by target distance and moves the character while it
 * sinks or climbs. The end of a descent comes from elsewhere: a controller contact starts the
 * Landing routine, which returns the state to hover with `onGround` set. The AI's `freeze` flag
 * and the motor's enabled state are switched along with these transitions, so a new transition has
 * to set both.
 */
#include "ai/FlyingEnemyC.h"

#include "common/CharacterMove.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/CharacterMotorC.h"

namespace game {

namespace {
constexpr int kHover = 0, kDescending = 1, kAscending = 2;
}  // namespace

void FlyingEnemyC::Describe(engine::TypeBuilder<FlyingEnemyC>& t) {
    t.Field("flying", &FlyingEnemyC::flying)
        .Field("onGround", &FlyingEnemyC::onGround)
        .Field("target", &FlyingEnemyC::target)
        .Field("distance", &FlyingEnemyC::distance)
        .Field("flyDownRange", &FlyingEnemyC::flyDownRange)
        .Field("flyUpRange", &FlyingEnemyC::flyUpRange)
        .Field("flyingSpeed", &FlyingEnemyC::flyingSpeed)
        .Field("flyUpHeight", &FlyingEnemyC::flyUpHeight)
        .Field("landingDelay", &FlyingEnemyC::landingDelay)
        .Field("currentHeight", &FlyingEnemyC::currentHeight)
        .Field("flyDownAnimation", &FlyingEnemyC::flyDownAnimation)
        .Field("flyUpAnimation", &FlyingEnemyC::flyUpAnimation)
        .Field("landingAnimation", &FlyingEnemyC::landingAnimation)
        .Field("mainModel", &FlyingEnemyC::mainModel)
        .Field("useMecanim", &FlyingEnemyC::useMecanim)
        .Field("animator", &FlyingEnemyC::animator)
        .Field("ai", &FlyingEnemyC::ai)
        .Method("FlyUp", &FlyingEnemyC::FlyUp)
        .Method("FlyDown", &FlyingEnemyC::FlyDown)
        .Method("Landing", &FlyingEnemyC::Landing);
}

void FlyingEnemyC::SetMotorEnabled(bool enabled) {
    if (CharacterMotorC* motor = gameObject().GetComponent<CharacterMotorC>()) motor->SetEnabled(enabled);
}

void FlyingEnemyC::HoldAi(bool hold) {
    // A plain flag rather than a count: the last write wins, so one release ends the hold however
    // many calls asked for it.
    if (ai) ai->freeze = hold;
}

void FlyingEnemyC::Start() {
    ai = gameObject().GetComponent<AIsetC>();
    if (!ai) world().log().Warning(gameObject().name() + ": FlyingEnemyC needs an AIsetC");
    // The AI's model is preferred, then the monster's own object; a model already set is kept.
    if (!mainModel) mainModel = ai && ai->mainModel ? ai->mainModel.get() : &gameObject();
    // The AI's animation mode replaces whatever was set here, so both components drive the model
    // the same way.
    if (ai) useMecanim = ai->useMecanim;
    if (!animator) animator = ai && ai->animator ? ai->animator.get() : AnimatorOf(mainModel.get());
    SetMotorEnabled(false);
}

void FlyingEnemyC::Update() {
    if (!target && ai && ai->followTarget) target = ai->followTarget;
    if (!target) return;
    const float dt = world().time().deltaTime;
    switch (flying) {
        case kHover:
            distance = glm::length(target->transform().position() - transform().position());
            // The gap between the two ranges stops the monster from flipping between air and
            // ground: with 5.5 and 8.5, a target 7 away changes nothing in either state.
            if (distance <= flyDownRange && !onGround) {
                HoldAi(true);
                flying = kDescending;
            }
            if (distance >= flyUpRange && onGround) FlyUp();
            break;
        case kDescending:
            // Without a clip this falls through to the animator bool, even in clip mode.
            if (!useMecanim && flyDownAnimation)
                CrossFadeClip(mainModel.get(), flyDownAnimation);
            else
                SetAnimatorBool(animator.get(), "flyDown", true);
            MoveCharacter(gameObject(), -transform().up() * flyingSpeed * dt);
            break;
        case kAscending:
            if (!useMecanim && flyUpAnimation)
                CrossFadeClip(mainModel.get(), flyUpAnimation);
            else
                SetAnimatorBool(animator.get(), "flyUp", true);
            MoveCharacter(gameObject(), transform().up() * flyingSpeed * dt);
            // `currentHeight` is the take-off height, not the present one: leaving the ground at 2
            // with `flyUpHeight` 7 ends the climb at the first frame at or above 9.
            if (transform().position().y >= currentHeight + flyUpHeight) {
                HoldAi(false);
                flying = kHover;
            }
            break;
    }
}

void FlyingEnemyC::FlyUp() {
    onGround = false;
    SetMotorEnabled(false);
    currentHeight = transform().position().y;
    HoldAi(true);
    flying = kAscending;
}

void FlyingEnemyC::FlyDown() {
    HoldAi(true);
    flying = kDescending;
}

void FlyingEnemyC::OnControllerColliderHit(const engine::ControllerColliderHit& /*hit*/) {
    // `flying` stays at descending until Landing ends, so contacts keep arriving during the delay;
    // `landing_` keeps them from starting a second routine.
    if (flying == kDescending && !landing_) StartRoutine(Landing(), "Landing");
}

engine::Routine FlyingEnemyC::Landing() {
    landing_ = true;
    SetMotorEnabled(true);
    if (landingAnimation) {
        if (useMecanim)
            PlayNamed(true, animator.get(), mainModel.get(), landingAnimation.name());
        else
            PlayOnLayer(mainModel.get(), landingAnimation, 0);
    }
    co_await engine::WaitSeconds(landingDelay);
    HoldAi(false);
    // Set before Update next sees the hover state; otherwise a target still within `flyDownRange`
    // would start another descent at once.
    onGround = true;
    flying = kHover;
    landing_ = false;
}

}  // namespace game
