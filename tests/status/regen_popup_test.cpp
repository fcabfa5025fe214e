// Regeneration steps and experience pickups.

#include <gtest/gtest.h>

#include "status/GainEXPC.h"
#include "status/HpMpRegenC.h"
#include "support/CombatKit.h"

using namespace engine;
using game::StatusC;
using testing_support::kFrame;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

// Checks health and mana regeneration, first by calling single recovery steps directly and then by
// letting the timer run, and finally experience pickups. A step is a percentage of the maximum,
// and the timer only advances while the bar is not full.
struct RegenCase {
    int percent;
    int maximum;
    int expectedStep;
};

class Regeneration : public ::testing::TestWithParam<RegenCase> {};

TEST_P(Regeneration, StepsAreAPercentageAndAtLeastOne) {
    const RegenCase c = GetParam();
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Hero", "Player");
    s.maxHealth = s.maxMana = c.maximum;
    // The totals are recalculated after the maximums change, and both bars start at 1 so that no
    // step in the table is cut off by the maximum.
    s.CalculateStatus();
    s.health = s.mana = 1;
    auto& regen = s.gameObject().AddComponent<game::HpMpRegenC>();
    regen.hpRegen = c.percent;
    regen.mpRegen = c.percent;
    world.Step(kFrame);  // Start finds the status
    regen.HPRecovery();
    regen.MPRecovery();
    EXPECT_EQ(s.health, 1 + c.expectedStep);
    EXPECT_EQ(s.mana, 1 + c.expectedStep);
}

// Fractions are dropped, not rounded: 1 percent of 199 is 1.99 and gives 1, while 200 gives 2.
INSTANTIATE_TEST_SUITE_P(Table, Regeneration,
                         ::testing::Values(RegenCase{3, 100, 3}, RegenCase{3, 40, 1}, RegenCase{5, 30, 1},
                                           RegenCase{5, 1000, 50}, RegenCase{1, 200, 2}, RegenCase{1, 199, 1}));

TEST(RegenerationTimeline, ManaComesBackEveryThreeSecondsAfterTheFirstDelay) {
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Hero", "Player");
    s.mana = 90;
    s.health = 50;
    auto& regen = s.gameObject().AddComponent<game::HpMpRegenC>();  // hpRegen 0: health stays
    world.RunFor(2.9);
    EXPECT_EQ(s.mana, 90);
    world.RunFor(0.2);
    EXPECT_EQ(s.mana, 93);
    world.RunFor(3.0);
    EXPECT_EQ(s.mana, 96);
    // Steps fall near 9 and 12 seconds. The first brings mana to 99, and the second would make 102
    // but is held at 100.
    world.RunFor(6.2);
    EXPECT_EQ(s.mana, 100);  // the last step stops at the maximum
    EXPECT_EQ(s.health, 50);
    s.mana = 50;
    world.RunFor(1.0);
    // Filling the bar partway through an interval leaves the timer at about one second, where it
    // must stay.
    s.Heal(0, 100);
    const float kept = regen.mpTime;
    EXPECT_GT(kept, 0.9f);
    world.RunFor(5.0);
    EXPECT_FLOAT_EQ(regen.mpTime, kept);  // a full bar's timer neither grows nor resets
}

TEST(ExperiencePickups, EachGrantsItsExperienceAndNeedsAPlayer) {
    TestWorld world;
    world.CreateObject("Orb").AddComponent<game::GainEXPC>();  // no player yet: nothing
    world.Step(kFrame);
    StatusC& hero = MakeCharacter(world, "Hero", "Player");
    for (int i = 0; i < 3; ++i) world.CreateObject("Orb").AddComponent<game::GainEXPC>().expGain = 30;
    world.Step(kFrame);
    // Three orbs of 30 make exactly 90, so the orb that started without a player adds nothing
    // later either.
    EXPECT_EQ(hero.exp, 90);
    EXPECT_EQ(world.ObjectsNamed("Orb").size(), 4u);  // pickups stay
}

}  // namespace
