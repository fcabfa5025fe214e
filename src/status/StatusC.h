#pragma once
// StatusC: the status of every fighting character (the player, monsters, allies).
//
// It holds level and experience, base stats and the bonuses that equipment and buffs add, health
// and mana, ailment and buff flags, resistances, element multipliers, the abilities granted by
// equipment, and the knock-down state. The operations below are the only way attacks change it:
// carriers and skills call OnDamage / OnMagicDamage, ApplyAbnormalStat, ApplyBuff, BounceUp and
// Heal; they never write health themselves.
//
// Arithmetic is 32-bit integer with truncating division. Percentage rolls draw r from 0..99 and
// succeed when r <= the chance (a chance of N passes with probability N + 1 percent).
//
// Timed conditions (poison, silence, stun, web, the four buffs, knock-down) are routines of this
// component: they wait in game time and end by themselves or with the character's object.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ClipPlayback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "status/StatusTypes.h"

namespace engine {
class SettingsStore;
}

namespace game {

/// The three clips of the knock-down sequence.
struct LaunchedAnimationSet {
    Clip launchedAnimation;
    Clip knockdownAnimation;
    Clip getUpAnimation;

    static void Describe(engine::TypeBuilder<LaunchedAnimationSet>& t) {
        t.Field("launchedAnimation", &LaunchedAnimationSet::launchedAnimation)
            .Field("knockdownAnimation", &LaunchedAnimationSet::knockdownAnimation)
            .Field("getUpAnimation", &LaunchedAnimationSet::getUpAnimation);
    }
};

/// Ailment codes of ApplyAbnormalStat (and of the ailment attack's AbStat).
enum class AilmentCode { Poison = 0, Silence = 1, Stun = 2, WebbedUp = 3 };
/// Buff codes of ApplyBuff (and of the healing skill's buff; 0 is "none").
enum class BuffCode { None = 0, Barrier = 1, MagicBarrier = 2, Brave = 3, Faith = 4 };

class StatusC : public engine::Component {
public:
    StatusC();

    std::string characterName;  // when set, the object takes this name on entering the scene
    int characterId = 0;
    int level = 1;
    int atk = 0;
    int def = 0;
    int matk = 0;
    int mdef = 0;
    int exp = 0;
    int maxExp = 100;
    int maxHealth = 100;
    int totalMaxHealth = 100;  // derived: maxHealth + addHP
    int health = 100;
    int maxMana = 100;
    int totalMaxMana = 100;  // derived: maxMana + addMP
    int mana = 100;
    int statusPoint = 0;
    int skillPoint = 0;
    bool dead = false;
    bool immortal = false;
    engine::ObjectRef mainModel;
    int addAtk = 0;  // derived: atk + weaponAtk + buffAtk
    int addDef = 0;
    int addMatk = 0;  // derived: matk + weaponMatk + buffMatk
    int addMdef = 0;
    int addHP = 0;
    int addMP = 0;
    engine::Prefab deathBody;
    std::string spawnPointName;
    int buffAtk = 0;
    int buffDef = 0;
    int buffMatk = 0;
    int buffMdef = 0;
    int weaponAtk = 0;
    int weaponMatk = 0;
    bool poison = false;
    bool silence = false;
    bool web = false;
    bool stun = false;
    bool freeze = false;  // shared by stun, web and knock-down: whichever ends first clears it
    bool dodge = false;
    bool brave = false;
    bool barrier = false;
    bool mbarrier = false;
    bool faith = false;
    engine::Prefab poisonEffect;
    engine::Prefab silenceEffect;
    engine::Prefab stunEffect;
    engine::Prefab webbedUpEffect;
    Clip stunAnimation;
    Clip webbedUpAnimation;
    std::vector<elem> elementEffective;  // indexed by Elementala
    Resist statusResist;
    Resist eqResist;
    Resist totalResist;  // derived: statusResist + eqResist
    HiddenStat hiddenStatus;
    bool useMecanim = false;
    std::string sendMsgWhenDead;
    float downDuration = 2.0f;
    bool down = false;
    bool launched = false;
    engine::Prefab floorHitEffect;
    LaunchedAnimationSet launchAnimationSet;

    // Derived stats, healing, experience ----------------------------------------------------

    /// Recomputes the totals, caps health and mana at their new maxima (never raises them) and
    /// sums the resistances. Defence is not combined here: damage intake adds it up itself.
    void CalculateStatus();
    /// Adds health and mana, each capped at its total maximum; no lower bound, dead or not.
    void Heal(int hp, int mp);
    /// Adds experience and levels up as often as the gathered experience reaches the threshold.
    void gainEXP(int gain);
    /// One level-up keeping `remainingEXP`, then any further ones that experience pays for.
    void LevelUp(int remainingEXP);
    /// Writes the player's carried-over record (called from Death for the player).
    void SaveData();
    /// Writes the keys of the carried-over record that follow the status keys: cash, items,
    /// equipment, quests and skills belong to folders above this one, which install the writer
    /// when they register their components. It is code, not state: every world shares it.
    using CarriedOverWriter = void (*)(StatusC& status, engine::SettingsStore& store);
    static void SetCarriedOverWriter(CarriedOverWriter writer);

    // Damage and death ----------------------------------------------------------------------

    /// A physical hit; returns the hit text (damage, "Evaded", "Invulnerable" or "Guard").
    std::string OnDamage(int amount, int element);
    /// A magic hit: the same rules against the magic defences.
    std::string OnMagicDamage(int amount, int element);
    /// Removes the character: message, player record and interface, destruction, death body.
    void Death();

    // Ailments and buffs --------------------------------------------------------------------

    /// Tries to inflict an ailment; nothing takes hold while the player rides.
    void ApplyAbnormalStat(int statId, float dur);
    /// Starts a buff; a buff of the same kind that is running is neither renewed nor stacked.
    void ApplyBuff(int statId, float dur, int amount);

    engine::Routine OnPoison(int hurtTime);
    engine::Routine OnSilence(float dur);
    engine::Routine OnStun(float dur);
    engine::Routine OnWebbedUp(float dur);
    engine::Routine OnBarrier(int amount, float dur);
    engine::Routine OnMagicBarrier(int amount, float dur);
    engine::Routine OnBrave(int amount, float dur);
    engine::Routine OnFaith(int amount, float dur);

    // Knock-down ----------------------------------------------------------------------------

    /// Starts a launch (the motor has already been pushed upward): frozen until after getting up.
    void BounceUp(float ktime, float dtime);
    engine::Routine BounceDown(float ktime);
    /// Puts the character down after a landing.
    void KnockDown(float ktime);
    /// Lies down for `ktime`, plays the get-up clip, then frees the character. Started by name.
    engine::Routine GetUp(float ktime);
    /// Ends a get-up before its time so the character can be launched again: stops "GetUp",
    /// restores the layer and clears `down` and `freeze` (the freeze is shared, so this ends a
    /// stun's or web's hold too, as any of them ending does).
    void InterruptGetUp();
    /// The character's controller touched `touched` while moving; lands a launch.
    void OnLandingContact(engine::GameObject& touched);

    void Start() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    static void Describe(engine::TypeBuilder<StatusC>& t);

private:
    std::string TakeHit(int amount, int element, std::int64_t defence);
    /// Every level-up that the gathered experience still pays for; returns how many.
    int ChainLevelUps();
    void ApplyOneLevel(int remainingEXP);
    /// Teaches the skills of the levels reached and tells the level-up listeners once.
    void AfterLevelUps(int levelUps);
    /// The resistance roll of an ailment: chance = 100 - resistance, passes when r <= chance.
    bool AilmentTakesHold(int resistance);
    engine::Routine HoldStill(bool& flag, int resistance, const engine::Prefab& effect, bool effectTakesOwnRotation,
                              const Clip& clip, float dur);
    engine::Routine RunBuff(bool& flag, int& field, int amount, float dur);
    /// A copy of `effect` at the character, parented to it; with `ownRotation` the template keeps
    /// its own rotation, otherwise it takes the character's.
    engine::ObjectRef SpawnAttached(const engine::Prefab& effect, bool ownRotation);
    engine::GameObject* model() const;

    int layerBeforeDown_ = 0;
    bool gettingUp_ = false;  // a GetUp routine holds the character's layer
};

}  // namespace game
