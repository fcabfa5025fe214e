#pragma once
// AIfriendC: an ally (a summoned pet or a companion) fighting on the player's side.
//
// It follows its `master`, takes the nearest "Enemy" of the scene as its target, chases it while
// the master stays near, attacks it with a combo of one hit per `attackAnimation` entry (each
// hit spawns `attackPrefab` and hands it the ally's attack values as the side "Player", so it
// hurts monsters as the player's own attacks do), flinches when hit, goes back to its master
// when the master walks away, and is put beside the master when it falls more than 30 units
// behind. It dies when its master is gone.
//
// A target destroyed while the ally chases or faces it reads as no target: the ally goes back to
// its master rather than chase what is gone. The ally walks with gravity, on the ground its
// master walks on.
//
// The timed routines (Attack, MeleeDash, KnockBack) coordinate with the frame update only through
// `freeze`, `cancelAttack`, `meleefwd` and `flinch`.

#include <span>
#include <vector>

#include "common/ClipPlayback.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class StatusC;

class AIfriendC : public engine::Component {
public:
    enum class AIStatef { Moving = 0, Pausing = 1, Escape = 2, Idle = 3, FollowMaster = 4 };
    friend std::span<const engine::EnumEntry> DescribeEnum(AIStatef) {
        static constexpr engine::EnumEntry entries[] = {
            {"Moving", 0}, {"Pausing", 1}, {"Escape", 2}, {"Idle", 3}, {"FollowMaster", 4}};
        return entries;
    }
    enum class AIatkType { Immobile = 0, MeleeDash = 1 };
    friend std::span<const engine::EnumEntry> DescribeEnum(AIatkType) {
        static constexpr engine::EnumEntry entries[] = {{"Immobile", 0}, {"MeleeDash", 1}};
        return entries;
    }

    engine::ObjectRef master;
    engine::ObjectRef mainModel;
    bool useMecanim = false;
    engine::Ref<engine::Animator> animator;
    engine::ObjectRef followTarget;
    float approachDistance = 3.0f;
    float detectRange = 15.0f;
    float lostSight = 100.0f;
    float speed = 4.0f;
    Clip movingAnimation;
    Clip idleAnimation;
    std::vector<Clip> attackAnimation{Clip()};
    Clip hurtAnimation;
    bool flinch = false;
    bool stability = false;
    bool freeze = false;
    engine::Prefab attackPrefab;
    engine::ObjectRef attackPoint;
    float attackCast = 0.5f;
    float attackDelay = 1.0f;
    int continueAttack = 1;
    float continueAttackDelay = 0.8f;
    AIStatef followState = AIStatef::FollowMaster;
    float distance = 0;
    float masterDistance = 0;
    int atk = 0;
    int mag = 0;
    bool cancelAttack = false;
    bool meleefwd = false;
    AIatkType attackType = AIatkType::Immobile;
    std::vector<engine::Asset<engine::AudioClip>> attackVoice = std::vector<engine::Asset<engine::AudioClip>>(3);
    engine::Asset<engine::AudioClip> hurtVoice;
    engine::ObjectRef castEffect;

    /// A hit asks the ally to flinch; the direction is not used.
    void Flinch(engine::vec3 dir);

    engine::Routine Attack();
    engine::Routine MeleeDash();
    engine::Routine KnockBack();

    /// The decision at the end of a combo: attack again, chase, stand or go back to the master.
    void CheckDistance();
    /// The target search: the nearest object tagged "Enemy" in the scene, however far.
    void FindClosest();
    /// The target's position (the ally's own when it has none).
    engine::vec3 GetDestination();
    /// The master's position, or the zero vector without a master.
    engine::vec3 GetMasterPosition();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<AIfriendC>& t);

private:
    bool StatusFrozen() const;
    void PlayIdle();
    void PlayRun();
    void Face(const engine::GameObject* what);
    float DistanceTo(const engine::GameObject& what) const;
    /// The per-frame decision by state; sets `walk_` when the ally walks.
    void RunStateMachine();
    void SwitchTo(AIStatef state, bool run);
    void Die();

    StatusC* status_ = nullptr;
    engine::vec3 walk_{0};  // horizontal velocity of this frame
    bool dead_ = false;     // Death was asked for; the object goes at the end of the frame
};

}  // namespace game
