// Ailments and buffs in simulated time: poison steps, silence, stun and web sharing the freeze,
// refusal while the player rides, resistance rolls, and buffs that neither renew nor stack.

#include <gtest/gtest.h>

#include <vector>

#include "common/GameState.h"
#include "support/CombatKit.h"
#include "world/GlobalConditionC.h"

using namespace engine;
using game::StatusC;
using testing_support::kFrame;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

// Applies ailments and buffs to one character and steps the simulated clock, checking flags,
// health and derived totals just before and after each expected moment. Times are counted from the
// first application, so later ones can be tested against the same clock. An ailment or buff that
// is already active ignores a repeat, while stun and web are separate conditions that share a
// single freeze. Resistance is tested by predicting each random roll.
enum Code { kPoison = 0, kSilence = 1, kStun = 2, kWeb = 3 };
enum Buff { kBarrier = 1, kMagicBarrier = 2, kBrave = 3, kFaith = 4 };

class Conditions : public ::testing::Test {
protected:
    /// Seconds of game time since the condition was applied.
    double Elapsed() const { return world.time().time - start; }
    // Restarts the clock. Tests that add a second condition call the status directly, so that
    // their times still count from the first.
    void Apply(int code, float dur) {
        start = world.time().time;
        s.ApplyAbnormalStat(code, dur);
    }
    /// Steps frames until `seconds` after the application, noting when health changed.
    std::vector<std::pair<double, int>> HealthUntil(double seconds) {
        // Records the amount lost at each change, so a gain would be negative. Many tests ignore
        // the result and call this only to advance time. The limit counts from the application,
        // not from this call.
        std::vector<std::pair<double, int>> changes;
        int last = s.health;
        while (Elapsed() < seconds - 1e-9) {
            world.Step(kFrame);
            if (s.health != last) changes.push_back({Elapsed(), last - s.health});
            last = s.health;
        }
        return changes;
    }

    TestWorld world;
    StatusC& s = MakeCharacter(world, "Target", "Enemy");
    double start = 0;
};

TEST_F(Conditions, PoisonTakesFiveStepsOfTwoOverFiveAndAHalfSeconds) {
    // The step count follows the whole seconds of the duration: 5.5 gives five steps, 2 gives two
    // and 0.5 gives none. The steps themselves are 0.7 seconds apart, so the last one here falls
    // at about 3.5 seconds.
    Apply(kPoison, 5.5f);
    EXPECT_TRUE(s.poison);
    const auto changes = HealthUntil(6.0);
    ASSERT_EQ(changes.size(), 5u);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].first, 0.7 * static_cast<double>(i + 1), kFrame + 1e-6) << i;
        EXPECT_EQ(changes[i].second, 2);
    }
    EXPECT_EQ(s.health, 90);
    EXPECT_FALSE(s.poison);
}

TEST_F(Conditions, PoisonNeverKills) {
    s.health = 2;
    Apply(kPoison, 5.5f);
    HealthUntil(6.0);
    // The first step would take both remaining points, but it stops at 1 and so do the later ones.
    EXPECT_EQ(s.health, 1);
    EXPECT_FALSE(s.dead);
}

TEST_F(Conditions, PoisonOfASmallBodyTakesNothingButRunsItsCourse) {
    s.maxHealth = 40;
    s.CalculateStatus();
    // Steps of 2 from a maximum of 100 fit two percent, which for 40 is 0.8 and drops to zero. The
    // flag still runs through three steps and is gone by 2.2 seconds.
    s.health = 40;
    Apply(kPoison, 3.0f);
    HealthUntil(1.0);
    EXPECT_TRUE(s.poison);
    EXPECT_EQ(s.health, 40);
    HealthUntil(2.2);
    EXPECT_FALSE(s.poison);
}

TEST_F(Conditions, APoisoningShorterThanOneStepLeavesNoFlagBehind) {
    Apply(kPoison, 0.5f);
    EXPECT_FALSE(s.poison);
    HealthUntil(1.0);
    Apply(kPoison, 2.0f);  // a later poisoning still takes hold
    EXPECT_TRUE(s.poison);
    EXPECT_EQ(HealthUntil(2.0).size(), 2u);
}

TEST_F(Conditions, ASecondPoisoningChangesNothing) {
    Apply(kPoison, 2.0f);
    HealthUntil(0.5);
    s.ApplyAbnormalStat(kPoison, 10.0f);
    // Both steps of the first poisoning, at 0.7 and 1.4 seconds, are still ahead at this point. A
    // renewal for ten seconds would have added more.
    EXPECT_EQ(HealthUntil(10.0).size(), 2u);
}

TEST_F(Conditions, PoisonRespawnsItsEffectForEveryStep) {
    s.poisonEffect = world.GetTemplate("CombatTestEffect");
    Apply(kPoison, 2.0f);
    ASSERT_EQ(world.ObjectsNamed("CombatTestEffect").size(), 1u);
    GameObject* first = world.ObjectsNamed("CombatTestEffect")[0];
    EXPECT_EQ(first->transform().parent(), &s.transform());
    EXPECT_NEAR(first->transform().eulerAngles().y, 90.0f, 1e-3f);  // the template's own rotation
    HealthUntil(0.75);
    ASSERT_EQ(world.ObjectsNamed("CombatTestEffect").size(), 1u);
    // The old effect is replaced at the step and not joined by another. The earlier pointer is
    // only compared here, because its object is gone.
    EXPECT_NE(world.ObjectsNamed("CombatTestEffect")[0], first);
    HealthUntil(1.5);
    EXPECT_TRUE(world.ObjectsNamed("CombatTestEffect").empty());
}

struct ResistCase {
    int resist;
    bool alwaysHolds;
    bool neverHolds;
};

class Resistance : public Conditions, public ::testing::WithParamInterface<ResistCase> {};

TEST_P(Resistance, GivesAChanceOfOneHundredMinusTheResistance) {
    const ResistCase c = GetParam();
    s.statusResist.silenceResist = c.resist;
    s.CalculateStatus();
    int held = 0;
    for (int i = 0; i < 200; ++i) {
        // A copy of the generator makes the same roll in advance without moving the world's own
        // on. This works only while the status makes this exact roll as its next draw.
        Random mirror = world.random();
        const int chance = 100 - c.resist;
        // The lower bound matters at a resistance of 100: the chance is 0, and a roll of 0 would
        // otherwise still count as a hit.
        const bool expected = chance >= 1 && mirror.Range(0, 100) <= chance;
        s.ApplyAbnormalStat(kSilence, 0.01f);
        EXPECT_EQ(s.silence, expected);
        held += s.silence ? 1 : 0;
        // The silence is shorter than a frame, so one step ends it. It has to be gone before the
        // next round, since an active silence would ignore the new application.
        world.Step(kFrame);
        ASSERT_FALSE(s.silence);
    }
    if (c.alwaysHolds) {
        EXPECT_EQ(held, 200);
    }
    if (c.neverHolds) {
        EXPECT_EQ(held, 0);
    }
    if (!c.alwaysHolds && !c.neverHolds) {
        EXPECT_GT(held, 0);
        EXPECT_LT(held, 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Rolls, Resistance,
                         ::testing::Values(ResistCase{0, true, false}, ResistCase{-20, true, false},
                                           ResistCase{50, false, false}, ResistCase{99, false, false},
                                           ResistCase{100, false, true}, ResistCase{250, false, true}));

TEST_F(Conditions, StunAndWebShareOneFreezeThatTheFirstToEndClears) {
    s.webbedUpEffect = world.GetTemplate("CombatTestEffect");
    Apply(kStun, 4.0f);
    EXPECT_TRUE(s.stun);
    EXPECT_TRUE(s.freeze);
    HealthUntil(1.0);
    // Applied one second in, so the web runs until 11 seconds while the stun ends at 4.
    s.ApplyAbnormalStat(kWeb, 10.0f);
    EXPECT_TRUE(s.web);
    HealthUntil(3.9);
    EXPECT_TRUE(s.freeze);
    HealthUntil(4.05);
    EXPECT_FALSE(s.stun);
    EXPECT_FALSE(s.freeze);  // the web still shows until 11 s, but the character may move
    EXPECT_TRUE(s.web);
    EXPECT_EQ(world.ObjectsNamed("CombatTestEffect").size(), 1u);
    HealthUntil(10.95);
    EXPECT_TRUE(s.web);
    HealthUntil(11.05);
    EXPECT_FALSE(s.web);
    EXPECT_TRUE(world.ObjectsNamed("CombatTestEffect").empty());
}

TEST_F(Conditions, SilenceLastsItsDurationAndIsNotRenewed) {
    Apply(kSilence, 2.0f);
    HealthUntil(1.5);
    s.ApplyAbnormalStat(kSilence, 5.0f);
    // The first silence ends at 2 seconds; a renewal at 1.5 would have kept it until 6.5.
    HealthUntil(2.05);
    EXPECT_FALSE(s.silence);
}

TEST_F(Conditions, NothingTakesHoldWhileThePlayerRidesButBuffsDo) {
    // The block is a setting of the whole game state, so it protects this character even though it
    // is tagged as an enemy.
    game::GameState::Of(world).freezePlayer = true;
    for (int code : {kPoison, kSilence, kStun, kWeb}) s.ApplyAbnormalStat(code, 5.0f);
    EXPECT_FALSE(s.poison || s.silence || s.stun || s.web || s.freeze);
    s.ApplyBuff(kBrave, 5.0f, 10);
    EXPECT_TRUE(s.brave);
}

TEST_F(Conditions, UnknownCodesDoNothing) {
    s.ApplyAbnormalStat(7, 5.0f);
    s.ApplyBuff(0, 5.0f, 10);
    s.ApplyBuff(9, 5.0f, 10);
    // An unknown code must not leave even a waiting routine behind.
    EXPECT_EQ(world.routines().Count(), 0u);
}

// Pointers to members let one test body check each buff's own flag and bonus field.
struct BuffCase {
    int code;
    bool StatusC::*flag;
    int StatusC::*field;
};

class Buffs : public Conditions, public ::testing::WithParamInterface<BuffCase> {};

TEST_P(Buffs, SetTheirFieldForTheirDurationAndIgnoreASecondCast) {
    const BuffCase c = GetParam();
    // Code 0 with no duration is a poisoning too short for a single step, so it costs no health
    // and leaves no flag.
    Apply(0, 0);  // just notes the start time
    s.ApplyBuff(c.code, 30.0f, 10);
    EXPECT_TRUE(s.*c.flag);
    EXPECT_EQ(s.*c.field, 10);
    HealthUntil(10.0);
    // A renewal would show in two ways: the bonus would become 50, and the buff would last until
    // 40 seconds instead of 30.
    s.ApplyBuff(c.code, 30.0f, 50);
    EXPECT_EQ(s.*c.field, 10);
    HealthUntil(29.95);
    EXPECT_TRUE(s.*c.flag);
    HealthUntil(30.05);
    EXPECT_FALSE(s.*c.flag);
    EXPECT_EQ(s.*c.field, 0);
}

INSTANTIATE_TEST_SUITE_P(EachBuff, Buffs,
                         ::testing::Values(BuffCase{kBarrier, &StatusC::barrier, &StatusC::buffDef},
                                           BuffCase{kMagicBarrier, &StatusC::mbarrier, &StatusC::buffMdef},
                                           BuffCase{kBrave, &StatusC::brave, &StatusC::buffAtk},
                                           BuffCase{kFaith, &StatusC::faith, &StatusC::buffMatk}));

TEST_F(Conditions, BraveRaisesTheAttackTotalAndLowersItBack) {
    s.atk = 20;
    s.CalculateStatus();
    Apply(0, 0);
    s.ApplyBuff(kBrave, 30.0f, 10);
    // The total is 20 plus the bonus of 10. The test does not recalculate after the buff, so
    // applying and ending it must each update the total themselves.
    EXPECT_EQ(s.addAtk, 30);
    HealthUntil(30.05);
    EXPECT_EQ(s.addAtk, 20);
}

TEST_F(Conditions, BarrierCountsInPhysicalIntake) {
    s.ApplyBuff(kBarrier, 5.0f, 15);
    // The physical hit loses the bonus of 15, from 40 to 25, while the magic hit keeps its full 40
    // because that bonus is held in another field.
    EXPECT_EQ(s.OnDamage(40, 0), "25");
    EXPECT_EQ(s.OnMagicDamage(40, 0), "40");
}

TEST_F(Conditions, RoutinesCanBeStartedByMessage) {
    s.gameObject().SendMessage("OnStun", 1.0f);
    EXPECT_TRUE(s.stun);
    // All three arguments must pass through the message in order: the buff code, the duration and
    // the amount.
    s.gameObject().SendMessage("ApplyBuff", kFaith, 1.0f, 4);
    EXPECT_EQ(s.buffMatk, 4);
}

}  // namespace
