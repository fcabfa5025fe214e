/*
 * Drives one ally. Each frame Update checks what may move it, picks the nearest enemy and lets the
 * state machine set walk_, which is applied as Update ends. Reaching a target starts Attack, a
 * timed routine that holds `freeze` so the state machine stays out of its way; a combo that was
 * not cancelled ends in CheckDistance, which may start the next one. A hit arrives through Flinch,
 * which raises `cancelAttack` for the waiting Attack and starts a short push backwards. Start has
 * to run first, because it finds the StatusC and fills in the references the rest uses.
 */
#include "ai/AIfriendC.h"

#include <limits>

#include "ai/CarrierSpawn.h"
#include "ai/CharacterAnimation.h"
#include "common/CharacterMove.h"
#include "common/GameState.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {

namespace {
constexpr float kTeleportDistance = 30.0f;  // farther behind than this, the ally is put beside its master
constexpr float kTeleportRaise = 1.7f;
constexpr float kChaseLeash = 5.0f;      // beyond detectRange + this, the master calls the ally back
constexpr float kPausingLeash = 12.0f;   // a fighting ally leaves its target when the master is this far
constexpr float kHeelDistance = 3.0f;    // a following ally stops this near its master
constexpr float kVerticalWindow = 4.0f;  // an idle ally notices targets at most this far above or below
// 5 units a second for 0.2 seconds carries a lunge about 1 unit if nothing blocks it; the
// knock-back pair below gives the same distance.
constexpr float kLungeSpeed = 5.0f;
constexpr float kLungeSeconds = 0.2f;
constexpr float kKnockSpeed = 5.0f;
constexpr float kKnockSeconds = 0.2f;
constexpr float kHurtFade = 0.2f;
constexpr int kBaseLayer = 0;
constexpr int kHurtLayer = 10;
}  // namespace

// Listing a field here does not mean its stored value survives: Start overwrites continueAttack
// and followState, and also atk and mag when there is a StatusC. status_, walk_ and dead_ are
// working state and are not listed.
void AIfriendC::Describe(engine::TypeBuilder<AIfriendC>& t) {
    t.Field("master", &AIfriendC::master)
        .Field("mainModel", &AIfriendC::mainModel)
        .Field("useMecanim", &AIfriendC::useMecanim)
        .Field("animator", &AIfriendC::animator)
        .Field("followTarget", &AIfriendC::followTarget)
        .Field("approachDistance", &AIfriendC::approachDistance)
        .Field("detectRange", &AIfriendC::detectRange)
        .Field("lostSight", &AIfriendC::lostSight)
        .Field("speed", &AIfriendC::speed)
        .Field("movingAnimation", &AIfriendC::movingAnimation)
        .Field("idleAnimation", &AIfriendC::idleAnimation)
        .Field("attackAnimation", &AIfriendC::attackAnimation)
        .Field("hurtAnimation", &AIfriendC::hurtAnimation)
        .Field("flinch", &AIfriendC::flinch)
        .Field("stability", &AIfriendC::stability)
        .Field("freeze", &AIfriendC::freeze)
        .Field("attackPrefab", &AIfriendC::attackPrefab)
        .Field("attackPoint", &AIfriendC::attackPoint)
        .Field("attackCast", &AIfriendC::attackCast)
        .Field("attackDelay", &AIfriendC::attackDelay)
        .Field("continueAttack", &AIfriendC::continueAttack)
        .Field("continueAttackDelay", &AIfriendC::continueAttackDelay)
        .Field("followState", &AIfriendC::followState)
        .Field("distance", &AIfriendC::distance)
        .Field("masterDistance", &AIfriendC::masterDistance)
        .Field("atk", &AIfriendC::atk)
        .Field("mag", &AIfriendC::mag)
        .Field("cancelAttack", &AIfriendC::cancelAttack)
        .Field("meleefwd", &AIfriendC::meleefwd)
        .Field("attackType", &AIfriendC::attackType)
        .Field("attackVoice", &AIfriendC::attackVoice)
        .Field("hurtVoice", &AIfriendC::hurtVoice)
        .Field("castEffect", &AIfriendC::castEffect)
        .Method("Flinch", &AIfriendC::Flinch)
        .Method("Attack", &AIfriendC::Attack)
        .Method("MeleeDash", &AIfriendC::MeleeDash)
        .Method("KnockBack", &AIfriendC::KnockBack)
        .Method("CheckDistance", &AIfriendC::CheckDistance)
        .Method("FindClosest", &AIfriendC::FindClosest)
        .Method("GetDestination", &AIfriendC::GetDestination)
        .Method("GetMasterPosition", &AIfriendC::GetMasterPosition);
}

// AIsetC::FindClosestEnemy accepts only the tags "Player" and "Ally", so without this tag monsters
// would not target the ally.
void AIfriendC::Awake() {
    gameObject().SetTag("Ally");
}

// The order matters: mainModel gets its fallback before it is handed to the StatusC and before the
// animator is looked up on it.
void AIfriendC::Start() {
    if (!mainModel) mainModel = &gameObject();
    status_ = gameObject().GetComponent<StatusC>();
    if (!status_) world().log().Warning(gameObject().name() + ": an ally needs a StatusC; it stays idle");
    if (status_) status_->mainModel = mainModel;
    if (!master) world().log().Info("Please Assign It's Master first");
    if (!attackPoint) attackPoint = &gameObject();
    if (status_) {
        status_->useMecanim = useMecanim;
        atk = status_->atk;
        mag = status_->matk;
    }
    // The combo length follows the clip list: three clips give three hits. An empty list gives 0,
    // so Attack skips its loop and never reaches the modulo by the list's size.
    continueAttack = static_cast<int>(attackAnimation.size());
    followState = AIStatef::FollowMaster;
    if (!useMecanim) {
        PlayOnLayer(mainModel.get(), movingAnimation, kBaseLayer);
        if (hurtAnimation) SetClipLayer(mainModel.get(), hurtAnimation, kHurtLayer);
    } else {
        if (!animator) animator = AnimatorOf(mainModel.get());
        SetAnimatorBool(animator.get(), "run", true);
    }
    // Keeps the ally and its master from blocking each other, which matters most when the ally is
    // put back right above the master. It is done once, for the master known at this point.
    engine::Physics* physics = world().Get<engine::Physics>();
    engine::Collider* own = gameObject().GetComponent<engine::Collider>();
    engine::Collider* theirs = master ? master->GetComponent<engine::Collider>() : nullptr;
    if (physics && own && theirs) physics->IgnoreCollision(*own, *theirs);
}

// This is the hold the StatusC imposes, separate from the ally's own `freeze`, which Attack sets.
// Without a StatusC it reads as not frozen.
bool AIfriendC::StatusFrozen() const {
    return status_ && status_->freeze;
}

void AIfriendC::PlayIdle() {
    if (useMecanim)
        SetAnimatorBool(animator.get(), "run", false);
    else
        CrossFadeClip(mainModel.get(), idleAnimation, kLocomotionFade);
}

void AIfriendC::PlayRun() {
    if (useMecanim)
        SetAnimatorBool(animator.get(), "run", true);
    else
        CrossFadeClip(mainModel.get(), movingAnimation, kLocomotionFade);
}

// Changes state and locomotion clip together so they cannot drift apart: Moving and FollowMaster
// run, Pausing and Idle stand. Flinch sets followState directly instead, because it starts clips
// of its own.
void AIfriendC::SwitchTo(AIStatef state, bool run) {
    followState = state;
    if (run)
        PlayRun();
    else
        PlayIdle();
}

void AIfriendC::Face(const engine::GameObject* what) {
    if (what) FaceLevel(transform(), what->transform().position());
}

// Height counts in this distance: a target 3 units across and 4 up is 5 away, out of reach for the
// default approachDistance of 3.
float AIfriendC::DistanceTo(const engine::GameObject& what) const {
    return glm::length(what.transform().position() - transform().position());
}

engine::vec3 AIfriendC::GetDestination() {
    return followTarget ? followTarget->transform().position() : transform().position();
}

engine::vec3 AIfriendC::GetMasterPosition() {
    return master ? master->transform().position() : engine::vec3(0);
}

void AIfriendC::Die() {
    if (dead_) return;
    // Set before the call below, so a second request does nothing and Update stops deciding for an
    // ally that is on its way out.
    dead_ = true;
    if (status_)
        status_->Death();
    else
        world().Destroy(&gameObject());
}

// Runs in each frame the ally is free to act, so the target can change in mid-chase when another
// enemy comes nearer. Squared distances are enough to rank them (9 beats 16), and on a tie the
// first one found stays.
void AIfriendC::FindClosest() {
    const std::span<engine::GameObject* const> enemies = world().ObjectsWithTag("Enemy");
    if (enemies.empty()) return;
    const engine::vec3 own = transform().position();
    float best = std::numeric_limits<float>::infinity();
    engine::GameObject* closest = nullptr;
    for (engine::GameObject* enemy : enemies) {
        const engine::vec3 d = enemy->transform().position() - own;
        const float squared = glm::dot(d, d);
        if (squared < best) {
            best = squared;
            closest = enemy;
        }
    }
    if (closest) {
        followTarget = closest;
        return;
    }
    followTarget = nullptr;
    SwitchTo(AIStatef::FollowMaster, true);
}

void AIfriendC::Update() {
    if (dead_) return;
    engine::GameObject* owner = master.get();
    if (!owner) {
        Die();
        return;
    }
    const float dt = world().time().deltaTime;
    // Tested before `freeze` because Attack sets `freeze` before it starts the dash; behind that
    // test the lunge would never move. It takes the whole frame, and a status freeze suspends it.
    if (meleefwd && !StatusFrozen()) {
        MoveCharacter(gameObject(), transform().forward() * kLungeSpeed * dt);
        return;
    }
    // Cleared each frame so that a held ally does not glide on with its last velocity.
    // WalkCharacter below still runs with the zero vector.
    walk_ = engine::vec3(0);
    if (!freeze && !StatusFrozen() && !GameState::Of(world()).freezeAll) {
        if (useMecanim) SetAnimatorBool(animator.get(), "hurt", flinch);
        if (flinch) {
            cancelAttack = true;
            // Flinch has turned the ally towards its target, so backwards means away from that
            // target.
            walk_ = -transform().forward() * kKnockSpeed;
        } else {
            // Done before the search and the state machine, so both measure from the new position.
            if (DistanceTo(*owner) > kTeleportDistance)
                transform().SetPosition(owner->transform().position() + engine::vec3(0, kTeleportRaise, 0));
            FindClosest();
            RunStateMachine();
        }
    }
    WalkCharacter(gameObject(), walk_);
}

// Relies on Update having checked that the master exists; the target may still be null, and each
// case that uses it tests for that.
void AIfriendC::RunStateMachine() {
    engine::GameObject* target = followTarget.get();
    const engine::GameObject& owner = *master;
    switch (followState) {
        case AIStatef::Moving:
            if (!target) {
                // The target went while the ally was on its way: back to the master.
                SwitchTo(AIStatef::FollowMaster, true);
                break;
            }
            masterDistance = DistanceTo(owner);
            // The leash is tested before the attack range, so returning to the master wins over a
            // target within reach. With the default detectRange of 15 the chase ends when the
            // master is more than 20 units away.
            if (masterDistance > detectRange + kChaseLeash) {
                SwitchTo(AIStatef::FollowMaster, true);
                break;
            }
            distance = DistanceTo(*target);
            if (distance <= approachDistance) {
                SwitchTo(AIStatef::Pausing, false);
                StartRoutine(Attack(), "Attack");
            } else if (distance < lostSight) {
                // The velocity uses the facing from before the turn on the next line, so a change
                // of direction shows in the movement one frame later.
                walk_ = transform().forward() * speed;
                Face(target);
            } else {
                // A target at lostSight or beyond (100 by default) ends the chase, and the ally
                // gets its full health back.
                if (status_) status_->health = status_->maxHealth;
                SwitchTo(AIStatef::Idle, false);
            }
            break;
        case AIStatef::Pausing:
            if (!target) {
                SwitchTo(AIStatef::FollowMaster, true);
                break;
            }
            Face(target);
            distance = DistanceTo(*target);
            masterDistance = DistanceTo(owner);
            // Tighter than the chase leash: with the default detectRange, a master 13 units away
            // pulls a standing ally back but leaves a chasing one alone until 20.
            if (masterDistance > kPausingLeash)
                SwitchTo(AIStatef::FollowMaster, true);
            else if (distance > approachDistance)
                SwitchTo(AIStatef::Moving, true);
            break;
        case AIStatef::Idle: {
            bool chase = false;
            if (target) {
                distance = DistanceTo(*target);
                const float gap = transform().position().y - target->transform().position().y;
                // Both limits must hold: a target 10 units away but 5 higher is ignored. Chasing
                // is considered before following, so a noticed target wins over a distant master.
                chase = distance < detectRange && std::abs(gap) <= kVerticalWindow;
            }
            if (chase)
                SwitchTo(AIStatef::Moving, true);
            else if (DistanceTo(owner) > kHeelDistance)
                SwitchTo(AIStatef::FollowMaster, true);
            break;
        }
        case AIStatef::FollowMaster:
            // Targets are not looked at in this state: the ally first comes within 3 units of its
            // master, turns Idle, and only then can start a chase.
            if (DistanceTo(owner) > kHeelDistance) {
                walk_ = transform().forward() * speed;
                Face(&owner);
            } else {
                SwitchTo(AIStatef::Idle, false);
            }
            break;
        case AIStatef::Escape:
            break;
    }
}

// Runs one combo. `c` counts the hits done and `h` records that a flinch broke it off. The attack
// values are read afresh from the StatusC, so changes since the last combo count.
engine::Routine AIfriendC::Attack() {
    if (status_) {
        atk = status_->atk;
        mag = status_->matk;
    }
    // Clears a cancel left over from an earlier flinch, which would otherwise stop this combo
    // after its first wind-up.
    cancelAttack = false;
    int c = 0;
    bool h = false;
    if (flinch) co_return;
    while (c < continueAttack && followTarget) {
        freeze = true;
        if (attackType == AIatkType::MeleeDash) StartRoutine(MeleeDash(), "MeleeDash");
        Face(followTarget.get());
        // The modulo wraps when continueAttack exceeds the number of clips: with 2 clips, hit
        // index 3 plays clip 1.
        const Clip& swing = attackAnimation[static_cast<std::size_t>(c) % attackAnimation.size()];
        if (useMecanim)
            PlayNamed(true, animator.get(), mainModel.get(), swing.name());
        else
            PlayOnLayer(mainModel.get(), swing, kBaseLayer);
        if (castEffect) castEffect->SetActive(true);
        co_await engine::WaitSeconds(attackCast);
        // The damage comes only after the wind-up, so a flinch up to here costs the ally this hit
        // and the rest of the combo. `freeze` is released at once, so Update can apply the push.
        if (cancelAttack && !StatusFrozen()) {
            freeze = false;
            h = true;
            break;
        }
        if (c < static_cast<int>(attackVoice.size()) && attackVoice[static_cast<std::size_t>(c)])
            if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
                source->clip = attackVoice[static_cast<std::size_t>(c)];
                source->Play();
            }
        engine::Transform& point = attackPoint ? attackPoint->transform() : transform();
        SpawnDamageCarrier(world(), attackPrefab, point, atk, mag, "Player", gameObject());
        ++c;
        // The last hit waits here too. With the default timings, three clips take 3 x (0.5 + 0.8)
        // + 1.0 = 4.9 seconds until the next decision.
        co_await engine::WaitSeconds(continueAttackDelay);
    }
    if (castEffect) castEffect->SetActive(false);
    co_await engine::WaitSeconds(attackDelay);
    freeze = false;
    // A cancelled combo makes no decision here: Flinch already set the state to Moving, and the
    // state machine goes on from there.
    if (!h) CheckDistance();
}

engine::Routine AIfriendC::MeleeDash() {
    meleefwd = true;
    co_await engine::WaitSeconds(kLungeSeconds);
    meleefwd = false;
}

engine::Routine AIfriendC::KnockBack() {
    flinch = true;
    co_await engine::WaitSeconds(kKnockSeconds);
    flinch = false;
}

// Tests the master's leash first, then the target. Within reach it starts Attack directly and
// leaves followState as it is; with the default approachDistance a target 2 units away is attacked
// again and one 5 units away is chased.
void AIfriendC::CheckDistance() {
    masterDistance = master ? DistanceTo(*master) : 0.0f;
    if (master && masterDistance > detectRange + kChaseLeash) {
        SwitchTo(AIStatef::FollowMaster, true);
        return;
    }
    if (!followTarget) {
        SwitchTo(AIStatef::Idle, false);
    } else if (DistanceTo(*followTarget) <= approachDistance) {
        Face(followTarget.get());
        StartRoutine(Attack(), "Attack");
    } else {
        SwitchTo(AIStatef::Moving, true);
    }
}

// An ally with `stability` ignores the hit entirely: no voice, no cancel, no push. The voice also
// stays silent once health is below 1.
void AIfriendC::Flinch(engine::vec3 /*dir*/) {
    if (stability) return;
    if (hurtVoice && status_ && status_->health >= 1)
        if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
            source->clip = hurtVoice;
            source->Play();
        }
    // Update raises this flag during a flinch as well, but not while Attack holds `freeze`, so it
    // has to be set here to reach a wind-up in progress.
    cancelAttack = true;
    Face(followTarget.get());
    StartRoutine(KnockBack(), "KnockBack");
    if (!useMecanim) {
        PlayOnLayer(mainModel.get(), hurtAnimation, kHurtLayer);
        CrossFadeClip(mainModel.get(), movingAnimation, kHurtFade);
    }
    followState = AIStatef::Moving;
}

}  // namespace game
