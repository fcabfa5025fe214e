// Derived stats, healing, experience and level-ups of a character's status.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "status/LevelSkillLearner.h"
#include "support/CombatKit.h"

using namespace engine;
using game::StatusC;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

// Covers the parts of a status that do not involve being hit: defaults, the declared field list,
// derived totals, healing and experience. Several tests use a bare status with no world, which is
// enough for CalculateStatus and Heal; those about Start, messages or log lines need a world.
// Derived totals change when CalculateStatus runs, so tests set base and bonus fields first.
// Experience goes through gainEXP, which may raise several levels in one call.
TEST(StatusRecord, StartsWithTheConstructionDefaults) {
    const StatusC s;
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.maxExp, 100);
    EXPECT_EQ(s.health, 100);
    EXPECT_EQ(s.totalMaxMana, 100);
    EXPECT_FLOAT_EQ(s.downDuration, 2.0f);
    ASSERT_EQ(s.elementEffective.size(), 5u);
    for (const game::elem& e : s.elementEffective) EXPECT_EQ(e.effective, 100);
    EXPECT_FALSE(s.freeze);
}

TEST(StatusRecord, DeclaresItsFieldsInOrder) {
    const RecordDesc& record = ComponentType::Of<StatusC>().record();
    const std::vector<std::string> firstFields = {"characterName", "characterId", "level", "atk", "def", "matk"};
    for (std::size_t i = 0; i < firstFields.size(); ++i) EXPECT_EQ(record.fields[i].name, firstFields[i]);
    EXPECT_EQ(record.fields.back().name, "launchAnimationSet");
    // Adding or removing a declared field has to be matched here, and a new last field also
    // changes the check above.
    EXPECT_EQ(record.fields.size(), 62u);
    // These names are looked up as text, so renaming a method without its declaration would go
    // unnoticed by the compiler.
    for (const char* op : {"OnDamage", "OnMagicDamage", "gainEXP", "GetUp", "ApplyBuff", "BounceUp"})
        EXPECT_NE(record.FindMethod(op), nullptr) << op;
}

TEST(StatusEnteringTheScene, TakesTheCharacterNameAndComputesTotals) {
    TestWorld world;
    // Built by hand because MakeCharacter runs Start before returning, too early for the name and
    // bonuses set below to be taken up.
    GameObject& o = world.CreateObject("Goblin(Clone)");
    auto& s = o.AddComponent<StatusC>();
    s.characterName = "Goblin";
    s.addHP = 30;
    s.atk = 7;
    s.weaponAtk = 5;
    world.Step(testing_support::kFrame);
    EXPECT_EQ(o.name(), "Goblin");
    EXPECT_EQ(s.totalMaxHealth, 130);
    // 7 from atk plus 5 from the weapon; addAtk holds the whole attack, not just the bonus.
    EXPECT_EQ(s.addAtk, 12);
}

TEST(StatusEnteringTheScene, KeepsTheObjectNameWithoutACharacterName) {
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Wolf", "Enemy");
    EXPECT_EQ(s.gameObject().name(), "Wolf");
}

TEST(CalculateStatus, LowersButNeverRaisesCurrentHealth) {
    StatusC s;
    s.addHP = 50;
    s.CalculateStatus();
    // 140 is valid under the total of 150. Dropping the bonus cuts it to 100, and restoring the
    // bonus brings back the total but not the lost health.
    s.health = 140;
    s.addHP = 0;
    s.CalculateStatus();
    EXPECT_EQ(s.health, 100);
    s.addHP = 50;
    s.CalculateStatus();
    EXPECT_EQ(s.totalMaxHealth, 150);
    EXPECT_EQ(s.health, 100);
}

TEST(CalculateStatus, SumsResistancesAndAttackTotals) {
    StatusC s;
    s.statusResist = {10, 20, 30, 40};
    // Adding 1 to 4 onto 10 to 40 gives four different sums, so a resistance added to the wrong
    // partner would show.
    s.eqResist = {1, 2, 3, 4};
    s.matk = 3;
    s.weaponMatk = 4;
    s.buffMatk = 5;
    s.CalculateStatus();
    EXPECT_EQ(s.totalResist.poisonResist, 11);
    EXPECT_EQ(s.totalResist.silenceResist, 22);
    EXPECT_EQ(s.totalResist.webResist, 33);
    EXPECT_EQ(s.totalResist.stunResist, 44);
    EXPECT_EQ(s.addMatk, 12);
}

TEST(Heal, CapsAtTheMaximumAndIgnoresDeath) {
    StatusC s;
    s.health = 90;
    s.Heal(50, 0);
    EXPECT_EQ(s.health, 100);
    s.health = 0;
    // The dead flag does not block healing: health goes from 0 to 30.
    s.dead = true;
    s.Heal(30, 0);
    EXPECT_EQ(s.health, 30);
    s.mana = 10;
    s.Heal(0, 200);
    EXPECT_EQ(s.mana, 100);
}

class Experience : public ::testing::Test {
protected:
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Hero", "Player");
};

TEST_F(Experience, OneLargeGainYieldsSeveralLevels) {
    s.health = 10;
    s.mana = 5;
    s.gainEXP(1000);
    // The thresholds 100, 125, 156, 195 and 243 add up to 819, so 1000 pays for five levels and
    // leaves 181, short of the next 303. Five levels bring 5 status points, 1 skill point, 20
    // health and 10 mana apiece, and the current values are refilled to the new maximum.
    EXPECT_EQ(s.level, 6);
    EXPECT_EQ(s.exp, 181);
    EXPECT_EQ(s.maxExp, 303);
    EXPECT_EQ(s.statusPoint, 25);
    EXPECT_EQ(s.skillPoint, 5);
    EXPECT_EQ(s.maxHealth, 200);
    EXPECT_EQ(s.maxMana, 150);
    EXPECT_EQ(s.health, 200);
    EXPECT_EQ(s.mana, 150);
}

TEST_F(Experience, ThresholdsGrowByAQuarterTruncated) {
    // Each threshold grows from the already truncated one before it: 125 gives 156.25, kept as
    // 156, and 156 gives exactly 195. Carrying the fractions along would drift away from this
    // list.
    const std::vector<int> thresholds = {125, 156, 195, 243, 303, 378, 472};
    for (int expected : thresholds) {
        // Gains exactly what is missing, which shows that reaching the threshold is enough to
        // level up and leaves 0.
        s.gainEXP(s.maxExp - s.exp);
        EXPECT_EQ(s.exp, 0);
        EXPECT_EQ(s.maxExp, expected);
    }
}

TEST_F(Experience, ZeroGainBelowTheThresholdChangesNothing) {
    s.exp = 99;
    s.gainEXP(0);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.exp, 99);
}

TEST_F(Experience, TheThresholdSaturatesInsteadOfOverflowing) {
    s.maxExp = std::numeric_limits<int>::max() - 10;
    s.exp = s.maxExp;
    // A gain of 0 still runs the threshold check, and experience already equals the threshold, so
    // one level follows and leaves 0. A quarter more would exceed the largest int, so the
    // threshold stops there.
    s.gainEXP(0);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.maxExp, std::numeric_limits<int>::max());
    s.gainEXP(std::numeric_limits<int>::max());
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.exp, 0);
    EXPECT_EQ(s.maxExp, std::numeric_limits<int>::max());
}

TEST_F(Experience, AThresholdBelowOneIsTakenAsOneWithALogLine) {
    s.maxExp = 0;
    s.gainEXP(3);
    // With a threshold of 1, a quarter more truncates back to 1, so 3 experience buys three
    // levels, from 1 to 4. A threshold left at 0 could be met without using up experience.
    EXPECT_EQ(s.level, 4);
    EXPECT_TRUE(world.log().Contains("maxExp 0 is below 1"));
}

/// Records the levels it was asked to teach skills up to.
class SkillWindowProbeC : public Component, public game::LevelSkillLearner {
public:
    void LearnSkillsUpToLevel(int level) override { asked.push_back(level); }
    std::vector<int> asked;
    static void Describe(TypeBuilder<SkillWindowProbeC>&) {}
};

TEST_F(Experience, EveryLevelUpOffersTheSkillsOfTheFinalLevel) {
    auto& skills = s.gameObject().AddComponent<SkillWindowProbeC>();
    s.gainEXP(300);  // two level-ups (100, then 125); the 75 left do not reach 156
    EXPECT_EQ(s.level, 3);
    // Two calls, both with 3 and not 2 then 3: the skills are offered once the whole gain has been
    // worked through.
    EXPECT_EQ(skills.asked, (std::vector<int>{3, 3}));
    s.LevelUp(0);
    EXPECT_EQ(skills.asked, (std::vector<int>{3, 3, 4}));
}

TEST_F(Experience, IsReachableByMessage) {
    s.gameObject().SendMessage("gainEXP", 100);
    EXPECT_EQ(s.level, 2);
}

}  // namespace
