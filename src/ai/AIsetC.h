#pragma once
// AIsetC: the behaviour of every hostile monster.
//
// Each frame the monster looks for the nearest "Player" or "Ally" around it (an overlap query of
// `detectRange`, wider once it is hurt), walks up to it, and attacks from `approachDistance` by
// spawning `bulletPrefab` and handing it the monster's attack values; attacks chain every
// `attackCast` + `attackDelay` seconds while the target stays in range. A skill component asks
// for skills through ActivateSkill. A hit's "Flinch" message cancels an attack or skill still in
// its cast phase and slides the monster 1.2 units back for 0.2 s. A target that gets `lostSight`
// away is given up, and the monster heals fully. A monster standing by its target in `Pausing`
// whose attack chain broke (held by an ailment or a skill when the next attack was due) attacks
// again as soon as it is free. The search reads only the colliders
// on the layers given to SearchLayers (all by default).
//
// The monster walks along its own horizontal forward direction through its character controller
// and falls under gravity (a monster with a CharacterMotorC or a FlyingEnemyC leaves its height to
// them), so it walks on the ground the player walks on, up hills and stairs. Damage is carried entirely by the spawned
// carrier; the monster never touches its target's status. Health, attack values and ailment flags come from the
// monster's own StatusC, which is required.
//
// The timed routines (Attack, UseSkill, KnockBack) coordinate with the frame update only through
// the flags `attacking`, `castSkill`, `freeze`, `flinch` and `cancelAttack`.

#include <span>
#include <string>
#include <vector>

#include "ai/CharacterAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine

namespace game {

class StatusC;

class AIsetC : public engine::Component {
public:
    /// What the monster is doing; patrol components compare the number.
    enum class AIState { Moving = 0, Pausing = 1, Idle = 2, Patrol = 3 };
    friend std::span<const engine::EnumEntry> DescribeEnum(AIState) {
        static constexpr engine::EnumEntry entries[] = {{"Moving", 0}, {"Pausing", 1}, {"Idle", 2}, {"Patrol", 3}};
        return entries;
    }

    engine::ObjectRef mainModel;
    engine::ObjectRef followTarget;
    float approachDistance = 2.0f;
    float detectRange = 15.0f;
    float lostSight = 100.0f;
    float speed = 4.0f;
    bool useMecanim = false;
    engine::Ref<engine::Animator> animator;
    Clip movingAnimation;
    Clip idleAnimation;
    Clip attackAnimation;
    Clip hurtAnimation;
    bool flinch = false;
    bool stability = false;
    bool freeze = false;
    engine::Prefab bulletPrefab;
    engine::ObjectRef attackPoint;
    float attackCast = 0.3f;
    float attackDelay = 0.5f;
    AIState followState = AIState::Idle;
    float distance = 0;
    int atk = 0;
    int matk = 0;
    engine::vec3 knock{0};
    bool cancelAttack = false;
    bool attacking = false;
    bool castSkill = false;
    engine::Asset<engine::AudioClip> attackVoice;
    engine::Asset<engine::AudioClip> hurtVoice;
    bool aimAtTarget = true;
    float aimUpward = 0.8f;

    /// A hit asks the monster to flinch; the direction is not used (it always slides away from
    /// its target).
    void Flinch(engine::vec3 dir);
    /// Starts UseSkill with these arguments and returns at once.
    void ActivateSkill(const engine::Prefab& skill, float castTime, float delay, std::string anim, float dist);
    /// The message form of ActivateSkill: `skill` names a template.
    void ActivateSkillNamed(std::string skill, float castTime, float delay, std::string anim, float dist);

    engine::Routine Attack();
    engine::Routine UseSkill(engine::Prefab skill, float castTime, float delay, std::string anim, float dist);
    engine::Routine KnockBack();

    /// The decision at the end of every attack: chase, attack again, or stand.
    void CheckDistance();
    /// The target search: the nearest "Player" or "Ally" within the search radius.
    void FindClosestEnemy();
    /// The layers on which the search looks for targets: all of them, unless the code that builds
    /// a scene keeps its characters on layers of their own, which spares the search every other
    /// collider. Set by code, not scene data.
    void SearchLayers(engine::LayerMask layers) { searchLayers_ = layers; }
    /// The position of `followTarget`.
    engine::vec3 GetDestination();

    /// The search radius: `detectRange`, or `detectRange` + `lostSight` + 3 once hurt.
    float SearchRadius() const;
    /// The walking and standing animation moves of this monster.
    Locomotion locomotion();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<AIsetC>& t);

private:
    bool Hurt() const;
    bool StatusFrozen() const;
    void PlayIdle() { locomotion().PlayIdle(); }
    void FaceTarget();
    /// Turns `attackPoint` toward the target (raised by `aimUpward` when the heights differ).
    void Aim();
    /// Spawns `prefab` at `attackPoint` and hands it the monster's attack values.
    void SpawnCarrier(const engine::Prefab& prefab);
    /// This frame's decision: what to play, which routine to start, where to walk (`walk_`).
    void Decide();
    /// Walks at `walk_` and falls.
    void Step();
    void RunStateMachine(engine::GameObject& target);

    StatusC* status_ = nullptr;
    engine::Ref<engine::CharacterController> controller_;
    bool falls_ = true;                      // no motor or flight of its own keeps the monster's height
    engine::vec3 walk_{0};                   // horizontal velocity of this frame
    std::vector<engine::Collider*> nearby_;  // the overlap query's results, kept between searches
    engine::LayerMask searchLayers_ = engine::kAllLayers;
};

}  // namespace game
