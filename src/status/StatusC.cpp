/*
 * Keeps a character's derived numbers in step with its base stats, runs levelling, and writes the
 * record carried over for the player. Base stats plus equipment and buff bonuses pass through
 * CalculateStatus, which fills the totals that healing and refills are capped by, so it has to run
 * after any of those inputs changes. Experience enters through gainEXP or LevelUp, is spent level
 * by level, and only then are skills and listeners told. SaveData reads the same fields and ends
 * with a hook that other code can install.
 */
#include "status/StatusC.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"
#include "status/IntMath.h"
#include "status/LevelSkillLearner.h"
#include "status/LevelUpListener.h"

namespace game {
// One entry per element, each starting at 100 percent, so hits of every element count as normal
// until the table is changed. TakeHit indexes this table by element number.
StatusC::StatusC() : elementEffective(kElementCount) {}

// Binds names to members. Derived totals are listed beside the base stats, but Start recomputes
// them, so a value given for totalMaxHealth or addAtk does not last; addHP, addDef and addMdef are
// inputs and keep theirs.
void StatusC::Describe(engine::TypeBuilder<StatusC>& t) {
    t.Field("characterName", &StatusC::characterName)
        .Field("characterId", &StatusC::characterId)
        .Field("level", &StatusC::level)
        .Field("atk", &StatusC::atk)
        .Field("def", &StatusC::def)
        .Field("matk", &StatusC::matk)
        .Field("mdef", &StatusC::mdef)
        .Field("exp", &StatusC::exp)
        .Field("maxExp", &StatusC::maxExp)
        .Field("maxHealth", &StatusC::maxHealth)
        .Field("totalMaxHealth", &StatusC::totalMaxHealth)
        .Field("health", &StatusC::health)
        .Field("maxMana", &StatusC::maxMana)
        .Field("totalMaxMana", &StatusC::totalMaxMana)
        .Field("mana", &StatusC::mana)
        .Field("statusPoint", &StatusC::statusPoint)
        .Field("skillPoint", &StatusC::skillPoint)
        .Field("dead", &StatusC::dead)
        .Field("immortal", &StatusC::immortal)
        .Field("mainModel", &StatusC::mainModel)
        .Field("addAtk", &StatusC::addAtk)
        .Field("addDef", &StatusC::addDef)
        .Field("addMatk", &StatusC::addMatk)
        .Field("addMdef", &StatusC::addMdef)
        .Field("addHP", &StatusC::addHP)
        .Field("addMP", &StatusC::addMP)
        .Field("deathBody", &StatusC::deathBody)
        .Field("spawnPointName", &StatusC::spawnPointName)
        .Field("buffAtk", &StatusC::buffAtk)
        .Field("buffDef", &StatusC::buffDef)
        .Field("buffMatk", &StatusC::buffMatk)
        .Field("buffMdef", &StatusC::buffMdef)
        .Field("weaponAtk", &StatusC::weaponAtk)
        .Field("weaponMatk", &StatusC::weaponMatk)
        .Field("poison", &StatusC::poison)
        .Field("silence", &StatusC::silence)
        .Field("web", &StatusC::web)
        .Field("stun", &StatusC::stun)
        .Field("freeze", &StatusC::freeze)
        .Field("dodge", &StatusC::dodge)
        .Field("brave", &StatusC::brave)
        .Field("barrier", &StatusC::barrier)
        .Field("mbarrier", &StatusC::mbarrier)
        .Field("faith", &StatusC::faith)
        .Field("poisonEffect", &StatusC::poisonEffect)
        .Field("silenceEffect", &StatusC::silenceEffect)
        .Field("stunEffect", &StatusC::stunEffect)
        .Field("webbedUpEffect", &StatusC::webbedUpEffect)
        .Field("stunAnimation", &StatusC::stunAnimation)
        .Field("webbedUpAnimation", &StatusC::webbedUpAnimation)
        .Field("elementEffective", &StatusC::elementEffective)
        .Field("statusResist", &StatusC::statusResist)
        .Field("eqResist", &StatusC::eqResist)
        .Field("totalResist", &StatusC::totalResist)
        .Field("hiddenStatus", &StatusC::hiddenStatus)
        .Field("useMecanim", &StatusC::useMecanim)
        .Field("sendMsgWhenDead", &StatusC::sendMsgWhenDead)
        .Field("downDuration", &StatusC::downDuration)
        .Field("down", &StatusC::down)
        .Field("launched", &StatusC::launched)
        .Field("floorHitEffect", &StatusC::floorHitEffect)
        .Field("launchAnimationSet", &StatusC::launchAnimationSet)
        .Method("CalculateStatus", &StatusC::CalculateStatus)
        .Method("Heal", &StatusC::Heal)
        .Method("gainEXP", &StatusC::gainEXP)
        .Method("LevelUp", &StatusC::LevelUp)
        .Method("SaveData", &StatusC::SaveData)
        .Method("OnDamage", &StatusC::OnDamage)
        .Method("OnMagicDamage", &StatusC::OnMagicDamage)
        .Method("Death", &StatusC::Death)
        .Method("ApplyAbnormalStat", &StatusC::ApplyAbnormalStat)
        .Method("ApplyBuff", &StatusC::ApplyBuff)
        .Method("OnPoison", &StatusC::OnPoison)
        .Method("OnSilence", &StatusC::OnSilence)
        .Method("OnStun", &StatusC::OnStun)
        .Method("OnWebbedUp", &StatusC::OnWebbedUp)
        .Method("OnBarrier", &StatusC::OnBarrier)
        .Method("OnMagicBarrier", &StatusC::OnMagicBarrier)
        .Method("OnBrave", &StatusC::OnBrave)
        .Method("OnFaith", &StatusC::OnFaith)
        .Method("BounceUp", &StatusC::BounceUp)
        .Method("BounceDown", &StatusC::BounceDown)
        .Method("KnockDown", &StatusC::KnockDown)
        .Method("GetUp", &StatusC::GetUp)
        .Method("InterruptGetUp", &StatusC::InterruptGetUp);
}

void StatusC::Start() {
    // The enemy health bar shows the object's name, so the character's name goes there.
    if (!characterName.empty()) gameObject().SetName(characterName);
    // Brings the totals in line with the base values the character starts with, and lowers health
    // or mana that exceed them.
    CalculateStatus();
}

// Every total is assigned from its inputs, never added to, so repeated calls give the same result.
// RunBuff relies on this: it zeroes the buff field and calls again to take the bonus away.
void StatusC::CalculateStatus() {
    totalMaxHealth = maxHealth + addHP;
    totalMaxMana = maxMana + addMP;
    // With atk 10, weaponAtk 5 and buffAtk 3 this gives 18, and 15 once the buff has ended.
    addAtk = buffAtk + atk + weaponAtk;
    addMatk = buffMatk + matk + weaponMatk;
    // Losing a bonus can cost health for good: 140 of 150 becomes 100 when addHP drops from 50 to
    // 0, and restoring addHP leaves it at 100.
    if (health >= totalMaxHealth) health = totalMaxHealth;
    if (mana >= totalMaxMana) mana = totalMaxMana;
    // The sums are not limited here; AilmentTakesHold treats a negative one as 0 and 100 or more
    // as immune.
    totalResist.poisonResist = statusResist.poisonResist + eqResist.poisonResist;
    totalResist.silenceResist = statusResist.silenceResist + eqResist.silenceResist;
    totalResist.stunResist = statusResist.stunResist + eqResist.stunResist;
    totalResist.webResist = statusResist.webResist + eqResist.webResist;
}

void StatusC::Heal(int hp, int mp) {
    // The saturating add keeps a huge heal from wrapping to a negative number before the cap
    // applies.
    health = std::min(SaturatingAdd(health, hp), totalMaxHealth);
    mana = std::min(SaturatingAdd(mana, mp), totalMaxMana);
}

// Level-ups chain in a loop rather than by nesting gainEXP(0) in LevelUp: the outcome is the
// same (skills are offered once per level-up, each time with the final level), and a huge gain
// on a small threshold cannot exhaust the stack.

void StatusC::gainEXP(int gain) {
    exp = SaturatingAdd(exp, gain);
    AfterLevelUps(ChainLevelUps());
}

// Replaces the gathered experience with remainingEXP and grants the first level without checking
// the threshold; the 1 added below counts that level.
void StatusC::LevelUp(int remainingEXP) {
    ApplyOneLevel(remainingEXP);
    AfterLevelUps(1 + ChainLevelUps());
}

int StatusC::ChainLevelUps() {
    if (maxExp < 1) {
        // A threshold of 0 or less would level up for ever.
        world().log().Error(gameObject().name() + ".StatusC: maxExp " + std::to_string(maxExp) +
                            " is below 1; taken as 1");
        maxExp = 1;
    }
    int levelUps = 0;
    // Ends because maxExp is at least 1, so each pass lowers exp. With exp 250 and maxExp 100, the
    // first level leaves 150 against 125, the second leaves 25 against 156, and the result is 2.
    while (exp >= maxExp) {
        ApplyOneLevel(exp - maxExp);
        ++levelUps;
    }
    return levelUps;
}

void StatusC::ApplyOneLevel(int remainingEXP) {
    exp = remainingEXP;
    level += 1;
    statusPoint += 5;
    skillPoint += 1;
    maxHealth += 20;
    maxMana += 10;
    // Saturates instead of wrapping around to a negative threshold.
    maxExp = PercentOf(maxExp, 125);
    // Must come after the raised maxima and before the refill, which would otherwise use the old
    // totals. With maxHealth 100 and addHP 30, health ends at 150.
    CalculateStatus();
    health = totalMaxHealth;
    mana = totalMaxMana;
}

// Runs after the whole chain, so level is already final: two level-ups from level 3 call the
// learner twice with 5 and the listener once with 5.
void StatusC::AfterLevelUps(int levelUps) {
    if (levelUps == 0) return;
    if (auto* learner = gameObject().GetComponent<LevelSkillLearner>())
        for (int i = 0; i < levelUps; ++i) learner->LearnSkillsUpToLevel(level);
    if (auto* listener = gameObject().GetComponent<LevelUpListener>()) listener->OnLevelUp(level);
}

namespace {
StatusC::CarriedOverWriter carriedOverWriter = nullptr;
}  // namespace

// Replaces the writer installed before; null leaves only the status keys to be written.
void StatusC::SetCarriedOverWriter(CarriedOverWriter writer) {
    carriedOverWriter = writer;
}

// Death calls this before it destroys the object, while the fields and components can still be
// read.
void StatusC::SaveData() {
    auto* settings = world().Get<engine::Settings>();
    if (!settings) {
        world().log().Warning("no settings store: the carried-over record is not written");
        return;
    }
    engine::SettingsStore& store = settings->store();
    store.SetInt("PreviousSave", 10);
    store.SetString("TempName", characterName);
    store.SetInt("TempID", characterId);
    store.SetInt("TempPlayerLevel", level);
    store.SetInt("TempPlayerATK", atk);
    store.SetInt("TempPlayerDEF", def);
    store.SetInt("TempPlayerMATK", matk);
    store.SetInt("TempPlayerMDEF", mdef);
    store.SetInt("TempPlayerEXP", exp);
    store.SetInt("TempPlayerMaxEXP", maxExp);
    // Base maxima are stored, without addHP or addMP, just as the attack and defence keys leave
    // out weapon and buff bonuses. Current health and mana are not part of the record.
    store.SetInt("TempPlayerMaxHP", maxHealth);
    store.SetInt("TempPlayerMaxMP", maxMana);
    store.SetInt("TempPlayerSTP", statusPoint);
    store.SetInt("TempPlayerSKP", skillPoint);
    // Runs last, so the writer finds the status keys already set.
    if (carriedOverWriter) carriedOverWriter(*this, store);
    world().log().Info("Saved");
}

// Looked up on each call and never null: without a main model, clips play on the character's own
// object.
engine::GameObject* StatusC::model() const {
    engine::GameObject* m = mainModel.get();
    return m ? m : &gameObject();
}

}  // namespace game
