/*
 * Runs one monster. Each frame Update refreshes the target, Decide turns flinch, holds and state
 * into the velocity walk_, and Step passes that to the character controller. Attack and UseSkill
 * are timed routines that hold `freeze` while they run and spawn their damage carrier after a cast
 * time; until then Flinch can call them off through `cancelAttack`. Attack ends in CheckDistance,
 * which starts the next attack or resumes the chase, so a fight is a chain of these calls. Start
 * must come first, since it finds the controller and the StatusC and settles how the monster
 * falls.
 */
#include "ai/AIsetC.h"

#include <limits>

#include "ai/CarrierSpawn.h"
#include "ai/FlyingEnemyC.h"
#include "common/CharacterMove.h"
#include "common/GameState.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/CharacterMotorC.h"
#include "status/StatusC.h"

namespace game {

namespace {
constexpr float kVerticalWindow = 4.0f;  // an unhurt monster notices targets at most this far above or below
constexpr float kHurtSearchBonus = 3.0f;
// With the 0.2 seconds below, a flinch slides the monster about 1.2 units if nothing is in the
// way.
constexpr float kKnockSpeed = 6.0f;  // units per second of the flinch slide
constexpr float kKnockSeconds = 0.2f;
constexpr float kHurtFade = 0.2f;
constexpr float kAimLevelGap = 0.3f;  // height gaps up to this aim straight at the target
constexpr int kBaseLayer = 0;
constexpr int kHurtLayer = 10;  // the flinch clip plays over everything else
}  // namespace

// "ActivateSkill" and "UseSkill" both lead to ActivateSkillNamed, so a caller by name passes the
// skill as a template name, not as a prefab. Start overwrites a stored followState, and atk and
// matk too when there is a StatusC.
void AIsetC::Describe(engine::TypeBuilder<AIsetC>& t) {
    t.Field("mainModel", &AIsetC::mainModel)
        .Field("followTarget", &AIsetC::followTarget)
        .Field("approachDistance", &AIsetC::approachDistance)
        .Field("detectRange", &AIsetC::detectRange)
        .Field("lostSight", &AIsetC::lostSight)
        .Field("speed", &AIsetC::speed)
        .Field("useMecanim", &AIsetC::useMecanim)
        .Field("animator", &AIsetC::animator)
        .Field("movingAnimation", &AIsetC::movingAnimation)
        .Field("idleAnimation", &AIsetC::idleAnimation)
        .Field("attackAnimation", &AIsetC::attackAnimation)
        .Field("hurtAnimation", &AIsetC::hurtAnimation)
        .Field("flinch", &AIsetC::flinch)
        .Field("stability", &AIsetC::stability)
        .Field("freeze", &AIsetC::freeze)
        .Field("bulletPrefab", &AIsetC::bulletPrefab)
        .Field("attackPoint", &AIsetC::attackPoint)
        .Field("attackCast", &AIsetC::attackCast)
        .Field("attackDelay", &AIsetC::attackDelay)
        .Field("followState", &AIsetC::followState)
        .Field("distance", &AIsetC::distance)
        .Field("atk", &AIsetC::atk)
        .Field("matk", &AIsetC::matk)
        .Field("knock", &AIsetC::knock)
        .Field("cancelAttack", &AIsetC::cancelAttack)
        .Field("attacking", &AIsetC::attacking)
        .Field("castSkill", &AIsetC::castSkill)
        .Field("attackVoice", &AIsetC::attackVoice)
        .Field("hurtVoice", &AIsetC::hurtVoice)
        .Field("aimAtTarget", &AIsetC::aimAtTarget)
        .Field("aimUpward", &AIsetC::aimUpward)
        .Method("Flinch", &AIsetC::Flinch)
        .Method("ActivateSkill", &AIsetC::ActivateSkillNamed)
        .Method("UseSkill", &AIsetC::ActivateSkillNamed)
        .Method("Attack", &AIsetC::Attack)
        .Method("KnockBack", &AIsetC::KnockBack)
        .Method("CheckDistance", &AIsetC::CheckDistance)
        .Method("FindClosestEnemy", &AIsetC::FindClosestEnemy)
        .Method("GetDestination", &AIsetC::GetDestination);
}

// Built anew on each call, so it picks up the current model and animator. It holds pointers to
// this component's own clips and must not outlive the component.
Locomotion AIsetC::locomotion() {
    return {useMecanim, animator.get(), mainModel.get(), &movingAnimation, &idleAnimation};
}

// This is the tag AIfriendC::FindClosest searches for; without it allies would find no target in
// this monster.
void AIsetC::Awake() {
    gameObject().SetTag("Enemy");
}

void AIsetC::Start() {
    if (!attackPoint) attackPoint = &gameObject();
    if (!mainModel) mainModel = &gameObject();
    controller_ = gameObject().GetComponent<engine::CharacterController>();
    if (!controller_)
        world().log().Warning(gameObject().name() + ": a monster moves through a CharacterController; it has none");
    status_ = gameObject().GetComponent<StatusC>();
    // A character motor brings its own gravity, and a flying monster holds its height in the air
    // (and lands on its motor); every other monster falls by itself, so it keeps to the ground.
    falls_ = !gameObject().GetComponent<CharacterMotorC>() && !gameObject().GetComponent<FlyingEnemyC>();
    if (!status_) {
        world().log().Warning(gameObject().name() + ": a monster needs a StatusC; its AI stays idle");
    } else {
        status_->useMecanim = useMecanim;
        status_->mainModel = mainModel;
        // Copied once: later changes in the StatusC do not reach the carriers by themselves, as
        // SpawnCarrier hands over these copies.
        atk = status_->atk;
        matk = status_->matk;
    }
    followState = AIState::Idle;
    // The flinch clip gets its higher layer here, before any hit. An animator is looked up only
    // for a Mecanim monster that was given none.
    if (!useMecanim) {
        PlayOnLayer(mainModel.get(), idleAnimation, kBaseLayer);
        SetClipLayer(mainModel.get(), hurtAnimation, kHurtLayer);
    } else if (!animator) {
        animator = AnimatorOf(mainModel.get());
    }
}

// Being below full health widens the search radius and lets an Idle monster give chase without the
// range and height tests. Without a StatusC it is false.
bool AIsetC::Hurt() const {
    return status_ && status_->health < status_->maxHealth;
}
bool AIsetC::StatusFrozen() const {
    return status_ && status_->freeze;
}

// With a detectRange of 20 and a lostSight of 30, an unhurt monster searches 20 units around it
// and a hurt one 20 + 30 + 3 = 53, so it can find someone who struck from afar.
float AIsetC::SearchRadius() const {
    return Hurt() ? detectRange + lostSight + kHurtSearchBonus : detectRange;
}

// Keeps the nearest player or ally: squared distances of 25, 9 and 16 leave the one at 9. When
// nobody is in the radius the old followTarget stays, so a chase goes on past the search radius
// until lostSight ends it.
void AIsetC::FindClosestEnemy() {
    engine::Physics* physics = world().Get<engine::Physics>();
    if (!physics) return;
    const engine::vec3 own = transform().position();
    physics->OverlapSphere(own, SearchRadius(), nearby_, searchLayers_);
    float best = std::numeric_limits<float>::infinity();
    for (engine::Collider* collider : nearby_) {
        engine::GameObject& candidate = collider->gameObject();
        if (!candidate.CompareTag("Player") && !candidate.CompareTag("Ally")) continue;
        const engine::vec3 d = collider->transform().position() - own;
        const float squared = glm::dot(d, d);
        if (squared < best) {
            best = squared;
            followTarget = &candidate;
        }
    }
}

engine::vec3 AIsetC::GetDestination() {
    return followTarget ? followTarget->transform().position() : transform().position();
}

void AIsetC::FaceTarget() {
    if (followTarget) FaceLevel(transform(), followTarget->transform().position());
}

// Turns the attack point, whose transform SpawnCarrier passes on. If Start fell back to the
// monster itself as attack point, this turns the whole monster.
void AIsetC::Aim() {
    if (!followTarget || !attackPoint) return;
    engine::Transform& point = attackPoint->transform();
    engine::vec3 aim = followTarget->transform().position();
    // The lift applies only across a height difference: a point at 1.5 and a target at 0 differ by
    // more than 0.3, so aimUpward is added to the target's height.
    if (std::abs(point.position().y - aim.y) > kAimLevelGap) aim.y += aimUpward;
    // Two equal positions give no direction to look in, so the turn is skipped.
    if (aim != point.position()) point.LookAt(aim);
}

// The search comes first so that Decide works with this frame's target. walk_ is cleared before
// Decide because several of its branches return without setting it; Step then still lets an
// airborne monster fall.
void AIsetC::Update() {
    FindClosestEnemy();
    if (!status_) return;
    walk_ = engine::vec3(0);
    Decide();
    Step();
}

void AIsetC::Decide() {
    if (useMecanim) SetAnimatorBool(animator.get(), "hurt", flinch);
    // Comes before the `freeze` test, so a hit pushes the monster back even while an attack or a
    // skill holds it.
    if (flinch) {
        walk_ = knock * kKnockSpeed;
        return;
    }
    // Leaves state and clips alone: going on would let the state machine play a run or idle clip
    // over the swing in progress.
    if (freeze || StatusFrozen()) return;
    // The world freeze drops the monster to Idle, so afterwards it has to notice its target again
    // before it moves.
    if (GameState::Of(world()).freezeAll) {
        followState = AIState::Idle;
        PlayIdle();
        return;
    }
    engine::GameObject* target = followTarget.get();
    if (!target) {
        if (followState == AIState::Moving || followState == AIState::Pausing) {
            followState = AIState::Idle;
            PlayIdle();
        }
        return;
    }
    RunStateMachine(*target);
}

// Move takes a displacement, hence the deltaTime, while SimpleMove takes a velocity and adds
// gravity itself.
void AIsetC::Step() {
    const bool walking = walk_ != engine::vec3(0);
    engine::CharacterController* controller = controller_.get();
    if (!controller) return;
    if (!falls_) {
        if (walking) controller->Move(walk_ * world().time().deltaTime);
        return;
    }
    // A monster standing on the ground stays put without a move (a crowd of idle monsters costs
    // no physics); one that walks or is in the air falls.
    if (walking || !controller->isGrounded()) controller->SimpleMove(walk_);
}

// Needs the StatusC that Update has checked for. One state is handled per frame, so a monster that
// turns to Moving in Idle takes its first step in the next frame.
void AIsetC::RunStateMachine(engine::GameObject& target) {
    const engine::vec3 own = transform().position();
    const engine::vec3 there = target.transform().position();
    distance = glm::length(there - own);
    switch (followState) {
        case AIState::Idle:
            if ((distance < detectRange && std::abs(there.y - own.y) <= kVerticalWindow) || Hurt())
                followState = AIState::Moving;
            break;
        case AIState::Moving:
            // Played here because Idle, CheckDistance and Flinch switch to Moving by setting the
            // state alone.
            locomotion().PlayRun();
            if (distance <= approachDistance) {
                followState = AIState::Pausing;
                StartRoutine(Attack(), "Attack");
            } else if (distance < lostSight) {
                walk_ = transform().forward() * speed;
                FaceTarget();
            } else {
                // Healing also ends the chase for good: were the monster still hurt, the Idle case
                // would send it straight back to Moving.
                status_->health = status_->maxHealth;
                followState = AIState::Idle;
                PlayIdle();
            }
            break;
        case AIState::Pausing:
            // Reached only while `freeze` is off, so the idle clip does not cut into a swing.
            PlayIdle();
            FaceTarget();
            if (distance > approachDistance)
                followState = AIState::Moving;
            else if (!attacking && !castSkill)
                // The chain broke (an ailment or a skill held the monster when the next attack was
                // due): attack again now that it is free, instead of standing beside its target.
                StartRoutine(Attack(), "Attack");
            break;
        case AIState::Patrol:
            break;
    }
}

// `freeze` keeps Decide from moving the monster, while `attacking` marks the chain as alive, so
// that Pausing and CheckDistance cannot start a second one beside it.
engine::Routine AIsetC::Attack() {
    cancelAttack = false;
    if (flinch || StatusFrozen() || freeze || attacking) co_return;
    attacking = true;
    freeze = true;
    if (useMecanim)
        PlayNamed(true, animator.get(), mainModel.get(), attackAnimation.name());
    else
        PlayOnLayer(mainModel.get(), attackAnimation, kBaseLayer);
    // Aimed once, before the cast time, so a shot goes to where the target stood when the swing
    // began.
    if (aimAtTarget && followTarget) Aim();
    co_await engine::WaitSeconds(attackCast);
    if (cancelAttack) {
        freeze = false;
        attacking = false;
        co_return;
    }
    if (attackVoice && !flinch)
        if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(attackVoice);
    // From here on the attack can no longer be called off: a flinch during attackDelay does not
    // shorten the wait.
    SpawnCarrier(bulletPrefab);
    co_await engine::WaitSeconds(attackDelay);
    // Both flags must be down before CheckDistance, because the Attack it may start returns at
    // once while either is set. A cast of 0.5 and a delay of 1.0 thus give one attack every 1.5
    // seconds or so.
    attacking = false;
    freeze = false;
    CheckDistance();
}

// Out of reach, it only sets the state and leaves the run clip to the Moving case. If the new
// Attack declines to start because of a status freeze, Pausing tries again later.
void AIsetC::CheckDistance() {
    if (followTarget && !GameState::Of(world()).freezeAll) {
        if (glm::length(GetDestination() - transform().position()) > approachDistance) {
            followState = AIState::Moving;
        } else {
            FaceTarget();
            StartRoutine(Attack(), "Attack");
        }
        return;
    }
    followState = AIState::Idle;
    PlayIdle();
}

void AIsetC::Flinch(engine::vec3 /*dir*/) {
    if (stability) return;
    if (hurtVoice && status_ && status_->health >= 1)
        if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
            source->clip = hurtVoice;
            source->Play();
        }
    cancelAttack = true;
    // The turn comes before `knock` is taken, so the push points away from the target. The stored
    // direction then holds for the whole slide.
    FaceTarget();
    knock = -transform().forward();
    StartRoutine(KnockBack(), "KnockBack");
    if (!useMecanim) {
        PlayOnLayer(mainModel.get(), hurtAnimation, kHurtLayer);
        CrossFadeClip(mainModel.get(), movingAnimation, kHurtFade);
    }
    // Once free again, the monster closes in, or attacks in its next Moving frame if the target is
    // already within reach.
    followState = AIState::Moving;
}

engine::Routine AIsetC::KnockBack() {
    flinch = true;
    co_await engine::WaitSeconds(kKnockSeconds);
    flinch = false;
}

void AIsetC::ActivateSkill(const engine::Prefab& skill, float castTime, float delay, std::string anim, float dist) {
    StartRoutine(UseSkill(skill, castTime, delay, std::move(anim), dist), "UseSkill");
}

void AIsetC::ActivateSkillNamed(std::string skill, float castTime, float delay, std::string anim, float dist) {
    ActivateSkill(world().GetTemplate(skill), castTime, delay, std::move(anim), dist);
}

// The prefab and the string are taken by value because the routine runs on after its caller has
// returned; references could dangle across the waits.
engine::Routine AIsetC::UseSkill(engine::Prefab skill, float castTime, float delay, std::string anim, float dist) {
    cancelAttack = false;
    if (flinch || !followTarget) co_return;
    // The limit itself is out of range: with a dist of 10, a target at 10 is refused and one at
    // 9.9 is not.
    if (glm::length(GetDestination() - transform().position()) >= dist) co_return;
    // Silence stops skills only; Attack does not look at it.
    if ((status_ && status_->silence) || StatusFrozen() || castSkill) co_return;
    castSkill = true;
    freeze = true;
    PlayNamed(useMecanim, animator.get(), mainModel.get(), anim);
    if (aimAtTarget && followTarget) Aim();
    co_await engine::WaitSeconds(castTime);
    if (cancelAttack) {
        castSkill = false;
        freeze = false;
        co_return;
    }
    SpawnCarrier(skill);
    co_await engine::WaitSeconds(delay);
    // No follow-up decision is needed: with `freeze` down, Decide takes over in the next frame,
    // and a Pausing monster within reach starts its attack chain again.
    freeze = false;
    castSkill = false;
}

void AIsetC::SpawnCarrier(const engine::Prefab& prefab) {
    engine::Transform& point = attackPoint ? attackPoint->transform() : transform();
    SpawnDamageCarrier(world(), prefab, point, atk, matk, "Enemy", gameObject());
}

}  // namespace game
