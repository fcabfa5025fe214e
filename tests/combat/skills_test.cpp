// Area pulses, ailment attacks and healing skills.

#include <gtest/gtest.h>

#include <vector>

#include "combat/AbnormalStatAttackC.h"
#include "combat/AreaDamageSkillC.h"
#include "combat/HealingSkillC.h"
#include "common/GameState.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "hud/DamagePopupC.h"
#include "support/CombatKit.h"
#include "world/GlobalConditionC.h"

using namespace engine;
using game::BulletStatusC;
using game::StatusC;
using testing_support::kFrame;
using testing_support::MakeCarrier;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

class Skills : public ::testing::Test {
protected:
    // The five characters already exist when this body runs, because member initialisers go first.
    // Each gets a collider so that an area can find it through physics.
    Skills() {
        world.AddSubsystem<Physics>(world);
        for (StatusC* s : {&hero, &ally, &goblin, &wolf, &farAway}) s->gameObject().AddComponent<SphereCollider>();
    }

    /// An area skill cast by `caster` for `side` at `at`, with a fixed carrier strength.
    game::AreaDamageSkillC& CastArea(StatusC& caster, const char* side, int strength, vec3 at = vec3(0)) {
        BulletStatusC& carrier = MakeCarrier(world, &caster.gameObject(), side, 0, at);
        // Writing totalDamage directly fixes the strength of the hit, whatever the caster's own
        // attack values are. The area component is added last, when the carrier is fully set.
        carrier.totalDamage = strength;
        carrier.variance = 0;  // clamped to 1 on start: amounts of 99 % or 100 %
        return carrier.gameObject().AddComponent<game::AreaDamageSkillC>();
    }

    TestWorld world;
    StatusC& hero = MakeCharacter(world, "Hero", "Player");
    StatusC& ally = MakeCharacter(world, "Fairy", "Ally", {1, 0, 0});
    StatusC& goblin = MakeCharacter(world, "Goblin", "Enemy", {0, 0, 3});
    StatusC& wolf = MakeCharacter(world, "Wolf", "Enemy", {3, 0, 0});
    // At 20 units from the origin the bat lies outside the default radius, while the goblin and
    // wolf, both 3 units away, lie inside it.
    StatusC& farAway = MakeCharacter(world, "Bat", "Enemy", {20, 0, 0});
};

TEST_F(Skills, APlayersAreaHitsEveryMonsterInsideOnEveryPulseAndNeverItsOwnSide) {
    auto& area = CastArea(hero, "Player", 10);
    world.Step(kFrame);  // the first pulse comes with the start
    area.ApplyDamage();
    EXPECT_EQ(hero.health, 100);
    EXPECT_EQ(ally.health, 100);
    // Two pulses of 10 at 99 % or 100 % take 9 or 10 each in whole numbers, so the loss is between
    // 18 and 20 and the health left between 80 and 82.
    EXPECT_GE(goblin.health, 80);
    EXPECT_LE(goblin.health, 82);
    EXPECT_LE(wolf.health, 82);
    EXPECT_EQ(farAway.health, 100);
}

TEST_F(Skills, AMonstersAreaHitsThePlayerAndAlliesButNotMonsters) {
    // The side decides who is hit, not the distance: the goblin's area starts at the origin with
    // both monsters within reach, and they keep their full health.
    CastArea(goblin, "Enemy", 10);
    world.Step(kFrame);
    EXPECT_LT(hero.health, 100);
    EXPECT_LT(ally.health, 100);
    EXPECT_EQ(goblin.health, 100);
    EXPECT_EQ(wolf.health, 100);
}

TEST_F(Skills, EachHitRollsAFreshSpreadAndEachColliderOfACharacterIsHit) {
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 0, {0, 0, 3});
    carrier.totalDamage = 40;
    auto& area = carrier.gameObject().AddComponent<game::AreaDamageSkillC>();
    area.radius = 0.6f;  // the goblin only
    world.Step(kFrame);
    // The health is raised after the first pulse so that 300 hits of at most 45, or 13500 in all,
    // cannot kill the goblin and cut an amount short.
    goblin.health = 100000;
    std::vector<int> amounts;
    for (int i = 0; i < 300; ++i) {
        // Copying the generator yields the same next number without advancing the world's own. The
        // copy must be taken before ApplyDamage, or the two would be one roll apart.
        Random mirror = world.random();
        const int v = mirror.Range(85, 115);
        const int before = goblin.health;
        area.ApplyDamage();
        amounts.push_back(before - goblin.health);
        EXPECT_EQ(before - goblin.health, v * 40 / 100);
    }
    // The upper bound of Range is exclusive, so the rolls run from 85 to 114: 85 * 40 / 100 is 34,
    // and 114 * 40 / 100 is 45 after the fraction is dropped.
    EXPECT_EQ(*std::min_element(amounts.begin(), amounts.end()), 34);
    EXPECT_EQ(*std::max_element(amounts.begin(), amounts.end()), 45);
    goblin.gameObject().AddComponent<SphereCollider>().center = {0, 1, 0};
    const int before = goblin.health;
    area.ApplyDamage();
    // With two colliders on the goblin one pulse hits it twice, and twice the smallest amount is 2
    // * 34 = 68.
    EXPECT_GE(before - goblin.health, 68);
}

TEST_F(Skills, AnAreaPulsesOnItsTimerAndGoesAfterItsDuration) {
    CastArea(hero, "Player", 1);
    const double start = world.time().time;
    int pulses = 0;
    int last = goblin.health;
    // The loop ends when the carrier is gone; the limit of 5 s makes a carrier that never goes a
    // failed check instead of an endless test.
    while (world.Find("Carrier") != nullptr && world.time().time - start < 5) {
        world.Step(kFrame);
        // A pulse is counted by its effect: a frame in which the goblin's health changed.
        if (goblin.health != last) ++pulses;
        last = goblin.health;
    }
    EXPECT_EQ(pulses, 4);  // at 0, 1, 2 and 3 s
    EXPECT_NEAR(world.time().time - start, 3.1, 0.05);
}

/// Notes the flinches a character receives.
class FlinchProbeC : public Component {
public:
    void Flinch(vec3 direction) { directions.push_back(direction); }
    std::vector<vec3> directions;
    // Registering the method under its name lets a message called "Flinch" reach this probe.
    static void Describe(TypeBuilder<FlinchProbeC>& t) { t.Method("Flinch", &FlinchProbeC::Flinch); }
};

TEST_F(Skills, AnAreaShowsPopupsFlinchesAndPassesLandedHitsToItsAilment) {
    auto& flinches = goblin.gameObject().AddComponent<FlinchProbeC>();
    auto& area = CastArea(hero, "Player", 10);
    // The first pulse comes with the start, so the flinch flag, the ailment and the wolf's dodge
    // must all be set before the Step.
    area.gameObject().GetComponent<BulletStatusC>()->flinch = true;
    auto& ailment = area.gameObject().AddComponent<game::AbnormalStatAttackC>();
    ailment.inflictStatus = game::AbnormalStatAttackC::AbStat::Stun;
    wolf.dodge = true;
    world.Step(kFrame);
    EXPECT_TRUE(goblin.stun);
    EXPECT_FALSE(wolf.stun);  // evaded: no ailment
    // One popup belongs to the goblin's damage and one to the wolf, which evaded: a miss is shown
    // as well.
    EXPECT_EQ(world.ObjectsNamed("CombatTestPopup").size(), 2u);
    ASSERT_EQ(flinches.directions.size(), 1u);
    // The push points from the area's centre at the origin to the goblin at (0, 0, 3), with length
    // 1.
    EXPECT_NEAR(glm::distance(flinches.directions[0], vec3(0, 0, 1)), 0.0f, 1e-6f);
}

TEST_F(Skills, AilmentAttacksRollTheirChanceOnContactWhateverTheHit) {
    BulletStatusC& carrier = MakeCarrier(world, &goblin.gameObject(), "Enemy", 0);
    auto& ailment = carrier.gameObject().AddComponent<game::AbnormalStatAttackC>();
    ailment.inflictStatus = game::AbnormalStatAttackC::AbStat::Silence;
    world.Step(kFrame);
    // The attacker's side is taken from the carrier on start, and contacts are compared with it:
    // the wolf is an "Enemy" too and stays unaffected.
    EXPECT_EQ(ailment.shooterTag, "Enemy");
    hero.dodge = true;
    ailment.OnContact(hero.gameObject());
    ailment.OnContact(wolf.gameObject());
    EXPECT_TRUE(hero.silence);
    EXPECT_FALSE(wolf.silence);
}

TEST_F(Skills, AilmentChanceZeroNeverAndThirtyAboutThirtyOnePercent) {
    auto& ailment = world.CreateObject("Sting").AddComponent<game::AbnormalStatAttackC>();
    ailment.inflictStatus = game::AbnormalStatAttackC::AbStat::Silence;
    // The ailment is so short that the Step at the end of each round clears it, and the next roll
    // starts from an unsilenced goblin.
    ailment.statusDuration = 0.01f;
    ailment.chance = 0;
    // Under the rule roll <= chance a roll of 0 would still pass at chance 0, so a chance of zero
    // has to be ruled out apart from the roll.
    for (int i = 0; i < 100; ++i) ailment.InflictAbnormalStats(&goblin.gameObject());
    EXPECT_FALSE(goblin.silence);
    ailment.chance = 30;
    int held = 0;
    for (int i = 0; i < 1000; ++i) {
        Random mirror = world.random();
        // Range(0, 100) gives 0 to 99, and 31 of these values are at most 30. That is 31 %, or
        // about 310 of 1000 tries.
        const bool expected = mirror.Range(0, 100) <= 30;
        ailment.InflictAbnormalStats(&goblin.gameObject());
        EXPECT_EQ(goblin.silence, expected);
        held += goblin.silence;
        world.Step(kFrame);
    }
    EXPECT_NEAR(held, 310, 50);
}

TEST_F(Skills, AilmentAttacksRespectResistanceAndRiding) {
    auto& ailment = world.CreateObject("Sting").AddComponent<game::AbnormalStatAttackC>();
    goblin.statusResist.poisonResist = 100;
    goblin.CalculateStatus();
    ailment.InflictAbnormalStats(&goblin.gameObject());
    EXPECT_FALSE(goblin.poison);
    // While freezePlayer is set no ailment is inflicted, even on a monster. The same call on the
    // same wolf succeeds once the flag is cleared, so the flag alone made the difference.
    game::GameState::Of(world).freezePlayer = true;
    ailment.InflictAbnormalStats(&wolf.gameObject());
    EXPECT_FALSE(wolf.poison);
    game::GameState::Of(world).freezePlayer = false;
    ailment.InflictAbnormalStats(&wolf.gameObject());
    EXPECT_TRUE(wolf.poison);
}

class Healing : public Skills {
protected:
    game::HealingSkillC& Cast(int hpRestore, int variance) {
        GameObject& o = world.CreateObject("Heal");
        // The healing skill learns its caster from the bullet status on the same object, so the
        // hero is entered there first. The other values are set before the next Step because the
        // skill acts on start.
        o.AddComponent<BulletStatusC>().Setting(0, 0, "Player", &hero.gameObject());
        auto& heal = o.AddComponent<game::HealingSkillC>();
        heal.hpRestore = hpRestore;
        heal.variance = variance;
        heal.Popup = world.GetTemplate("CombatTestPopup");
        return heal;
    }
};

TEST_F(Healing, RollsASpreadOfTheBaseHealsTheCasterAndGoes) {
    // Health 1 plus the largest roll of 109 makes 110, which a maximum of 100 would cut off; the
    // higher maximum keeps every amount readable.
    hero.maxHealth = 1000;
    hero.CalculateStatus();
    int low = 1000, high = 0;
    for (int i = 0; i < 300; ++i) {
        hero.health = 1;
        Cast(100, 10);
        Random mirror = world.random();
        world.Step(kFrame);  // the skill acts on start and is gone at the end of the frame
        const int expected = mirror.Range(90, 110) * 100 / 100;
        EXPECT_EQ(hero.health, 1 + expected);
        low = std::min(low, expected);
        high = std::max(high, expected);
    }
    EXPECT_EQ(low, 90);
    EXPECT_EQ(high, 109);
    world.Step(kFrame);
    EXPECT_TRUE(world.ObjectsNamed("Heal").empty());
}

TEST_F(Healing, ANarrowSpreadIsClampedToOneAndTheCapHolds) {
    hero.health = 50;
    game::HealingSkillC& heal = Cast(100, 0);
    heal.SetEnabled(false);  // acts once, by hand, so the component can be read before it goes
    heal.target = &hero.gameObject();
    heal.ApplyEffect();
    EXPECT_EQ(heal.variance, 1);
    // A variance of 0 is raised to 1, so the percentage is 99 or 100. The rolled amount then
    // replaces the base in hpRestore.
    EXPECT_TRUE(heal.hpRestore == 99 || heal.hpRestore == 100);
    EXPECT_EQ(hero.health, 100);
    const auto popups = world.ObjectsNamed("CombatTestPopup");
    ASSERT_EQ(popups.size(), 1u);
    // The popup shows the amount rolled, 99 or 100, and not the 50 points that the cap let
    // through.
    EXPECT_EQ(popups[0]->GetComponent<game::DamagePopupC>()->damage, std::to_string(heal.hpRestore));
}

TEST_F(Healing, GrantsItsBuffUnlessOneIsRunning) {
    hero.atk = 10;
    hero.CalculateStatus();
    game::HealingSkillC& heal = Cast(0, 15);
    heal.buffs = game::HealingSkillC::buff::Brave;
    heal.statusAmount = 15;
    world.Step(kFrame);
    EXPECT_EQ(hero.addAtk, 25);
    world.RunFor(5.6);
    EXPECT_EQ(hero.addAtk, 10);
    EXPECT_TRUE(world.ObjectsNamed("CombatTestPopup").empty());  // no healing, no popup

    // Kind 3 is brave, here with amount 5 for 30 s, giving 10 + 5 = 15. Had the new buff of 15
    // replaced it, addAtk would read 25.
    hero.ApplyBuff(3, 30.0f, 5);
    game::HealingSkillC& again = Cast(0, 15);
    again.buffs = game::HealingSkillC::buff::Brave;
    again.statusAmount = 15;
    world.Step(kFrame);
    EXPECT_EQ(hero.addAtk, 15);  // the running, weaker brave stays
}

}  // namespace
