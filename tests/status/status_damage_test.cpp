// Damage intake: the order of the checks, the arithmetic, guard and evasion, death and the
// death body.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/store/Settings.h"
#include "status/GainEXPC.h"
#include "support/CombatKit.h"
#include "support/TempFolder.h"

using namespace engine;
using game::StatusC;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

// Exercises how a character takes a hit, from the first check to the destroyed object. A hit
// passes dodge, then immortality, then the guard roll, and after these the defences are subtracted
// and the element's percentage applied; the returned text is either the damage or the word for the
// check that stopped it. At zero health the death sequence runs: record, messages, death body,
// destruction. The parameterised table covers the arithmetic, the order tests set fields directly
// after the character's Start has run, and the Dying fixture shares one world and one goblin.
// Small listener components note which messages arrive and when.
struct DamageCase {
    const char* name;
    int amount;
    int def, addDef, buffDef;
    int multiplier;
    int expectedDamage;
};

class DamageArithmetic : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageArithmetic, SubtractsDefencesAppliesTheElementAndDealsAtLeastOne) {
    const DamageCase c = GetParam();
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Target", "Enemy");
    // Health this large keeps the target alive in every row, so the drop in health can be compared
    // with the returned text.
    s.maxHealth = s.totalMaxHealth = s.health = 100000;
    s.def = c.def;
    s.addDef = c.addDef;
    s.buffDef = c.buffDef;
    // Index 2 has to match the element passed to OnDamage below; the other entries keep their
    // defaults, so a lookup of the wrong entry shows up in the rows whose multiplier matters.
    s.elementEffective[2].effective = c.multiplier;
    EXPECT_EQ(s.OnDamage(c.amount, 2), std::to_string(c.expectedDamage));
    EXPECT_EQ(s.health, 100000 - c.expectedDamage);
}

// Columns after the name are amount, def, addDef, buffDef, multiplier and expected damage. The
// rule is (amount - defences) * multiplier / 100 with a floor of 1: BoostedElement gives (150 -
// 50) * 150 / 100 = 150. The two product rows sit on either side of the truncation edge, since 99
// * 1 / 100 is 0 and is lifted to 1, while 100 * 1 / 100 is 1 by itself. A negative remainder must
// not heal: (10 - 20) * 300 / 100 is -30 and still deals 1.
INSTANTIATE_TEST_SUITE_P(Table, DamageArithmetic,
                         ::testing::Values(DamageCase{"DefenceAboveAttack", 10, 8, 5, 0, 100, 1},
                                           DamageCase{"BoostedElement", 150, 20, 20, 10, 150, 150},
                                           DamageCase{"TinyMultiplier", 60, 0, 0, 0, 1, 1},
                                           DamageCase{"ImmuneElementStillOne", 60, 0, 0, 0, 0, 1},
                                           DamageCase{"Truncates", 77, 10, 0, 0, 150, 100},  // 67 * 150 = 10050
                                           DamageCase{"ProductJustBelowOneHundred", 199, 100, 0, 0, 1, 1},
                                           DamageCase{"ProductOfOneHundred", 300, 100, 50, 50, 1, 1},
                                           DamageCase{"NegativeRawTimesBigMultiplier", 10, 20, 0, 0, 300, 1},
                                           DamageCase{"BarrierCounts", 50, 0, 0, 30, 100, 20},
                                           DamageCase{"DoubleDamage", 40, 5, 5, 0, 200, 60}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DamageOrder, MagicHitsMeetOnlyTheMagicDefences) {
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Target", "Enemy");
    s.def = s.addDef = s.buffDef = 50;
    s.mdef = 5;
    s.addMdef = 3;
    s.buffMdef = 2;
    // 30 - (5 + 3 + 2) = 20, so the 150 points of physical defence play no part; the physical hit
    // below loses those 150 and falls to the floor of 1.
    EXPECT_EQ(s.OnMagicDamage(30, 0), "20");
    EXPECT_EQ(s.OnDamage(30, 0), "1");
}

TEST(DamageOrder, DodgeComesBeforeImmortalityAndNothingChanges) {
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Target", "Enemy");
    // Both flags are set together so that the returned word tells which check ran first; clearing
    // dodge then lets the immortality check be seen.
    s.dodge = true;
    s.immortal = true;
    EXPECT_EQ(s.OnDamage(30, 0), "Evaded");
    EXPECT_EQ(s.OnMagicDamage(30, 0), "Evaded");
    s.dodge = false;
    EXPECT_EQ(s.OnDamage(30, 0), "Invulnerable");
    EXPECT_EQ(s.health, 100);
}

TEST(DamageOrder, GuardFollowsTheRollAndComesBeforeDefences) {
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Target", "Enemy");
    s.hiddenStatus.autoGuard = 99;
    // A hit of 1000 against 100 health would kill if it got through, so 50 guards in a row also
    // show that a guarded hit costs nothing.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(s.OnDamage(1000, 0), "Guard");
    // A roll of 0 would satisfy the roll <= autoGuard comparison used below even at 0, yet no
    // guard is expected here. The hits are of 0 to keep the losses small.
    s.hiddenStatus.autoGuard = 0;
    for (int i = 0; i < 50; ++i) EXPECT_NE(s.OnMagicDamage(0, 0), "Guard");
    s.health = 100000;
    s.hiddenStatus.autoGuard = 40;
    for (int i = 0; i < 200; ++i) {
        // The generator is copied, so drawing from the mirror predicts the roll without advancing
        // the world's own sequence. This holds as long as the guard roll is the first number
        // OnDamage draws; an earlier draw there would break the match. A roll equal to autoGuard
        // counts as guarded.
        Random mirror = world.random();
        const bool guarded = mirror.Range(0, 100) <= 40;
        EXPECT_EQ(s.OnDamage(10, 0) == "Guard", guarded);
    }
}

TEST(DamageOrder, AnUnknownElementCountsAsNormalWithALogLine) {
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Target", "Enemy");
    // With 200 in each entry, falling back to an existing entry would give 100. The expected 50
    // shows that an index beyond the list uses a plain 100 percent.
    for (game::elem& e : s.elementEffective) e.effective = 200;
    EXPECT_EQ(s.OnDamage(50, 7), "50");
    EXPECT_TRUE(world.log().Contains("no element 7"));
}

TEST(DamageOrder, HugeHitsDoNotWrapAround) {
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Target", "Enemy");
    // The largest int times 1000 does not fit in 32 bits, and even after dividing by 100 it is ten
    // times too large. The result is capped at the largest int, which is just enough to kill a
    // target with that much health.
    s.elementEffective[0].effective = 1000;
    s.health = std::numeric_limits<int>::max();
    EXPECT_EQ(s.OnDamage(std::numeric_limits<int>::max(), 0), std::to_string(std::numeric_limits<int>::max()));
    EXPECT_TRUE(s.dead);
}

class Dying : public ::testing::Test {
protected:
    // Must stay declared before the status: members are initialised in declaration order, and
    // MakeCharacter creates its object in this world and steps it.
    TestWorld world;
    StatusC& s = MakeCharacter(world, "Goblin", "Enemy", {3, 0, 4});
};

TEST_F(Dying, AHitThatReachesZeroKillsAndLaterHitsChangeNothing) {
    s.health = 20;
    // The text reports the full 2000 although just 20 health was left; health itself stops at 0.
    EXPECT_EQ(s.OnDamage(2000, 0), "2000");
    EXPECT_TRUE(s.dead);
    EXPECT_EQ(s.health, 0);
    EXPECT_FALSE(s.enabled());
    // Destruction is deferred, so the status can still be hit and read until the next step. The
    // reference must not be used after that step.
    EXPECT_TRUE(s.gameObject().destroyPending());
    EXPECT_EQ(s.OnDamage(120, 0), "120");
    EXPECT_EQ(s.OnMagicDamage(7, 0), "7");
    EXPECT_EQ(s.health, 0);
    world.Step(testing_support::kFrame);
    EXPECT_EQ(world.Find("Goblin"), nullptr);
}

TEST_F(Dying, WithoutADeathBodyLeavesOnlyALogLine) {
    s.health = 1;
    s.OnDamage(5, 0);
    EXPECT_TRUE(world.log().Contains("This Object didn't assign the Death Body"));
}

TEST_F(Dying, SpawnsTheDeathBodyWhoseExperienceGoesToThePlayer) {
    // The hero has to be in the scene before the goblin dies. The test sets no link between body
    // and hero; the body's component finds the player itself.
    StatusC& hero = MakeCharacter(world, "Hero", "Player");
    s.deathBody = world.GetTemplate("CombatTestExpBody");
    // The turn, together with the goblin's place at (3, 0, 4), lets the checks tell a body that
    // copies the transform from one left at the origin.
    s.transform().SetEulerAngles({0, 90, 0});
    s.health = 1;
    s.OnDamage(5, 0);
    world.Step(testing_support::kFrame);
    GameObject* body = world.Find("CombatTestExpBody");
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(glm::distance(body->transform().position(), vec3(3, 0, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(body->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(hero.level, 3);  // 250 experience: 100, then 125
    EXPECT_EQ(hero.exp, 25);
    EXPECT_EQ(body->GetComponent<game::GainEXPC>()->player.get(), &hero.gameObject());
}

/// Notes the messages a dying character sends to its own object.
class DeathListenerC : public Component {
public:
    // Appending instead of setting a flag makes repeated or unexpected messages visible in the
    // text.
    void OnBossDown() { heard += "OnBossDown;"; }
    void DestroyAllUi() { heard += "DestroyAllUi;"; }
    std::string heard;
    static void Describe(TypeBuilder<DeathListenerC>& t) {
        // Messages are dispatched by name, so a handler has to be declared here to be found.
        t.Method("OnBossDown", &DeathListenerC::OnBossDown).Method("DestroyAllUi", &DeathListenerC::DestroyAllUi);
    }
};

TEST_F(Dying, SendsItsMessageAndThePlayerClearsItsInterface) {
    auto& monsterEars = s.gameObject().AddComponent<DeathListenerC>();
    s.sendMsgWhenDead = "OnBossDown";
    s.Death();
    // The exact match also shows that an enemy's death sends no DestroyAllUi to its object.
    EXPECT_EQ(monsterEars.heard, "OnBossDown;");
    EXPECT_FALSE(s.dead);  // Death called directly only runs the sequence

    // MakeCharacter steps the world, which would carry out a pending destruction, so the goblin is
    // checked before this and left alone after it.
    StatusC& hero = MakeCharacter(world, "Hero", "Player");
    auto& heroEars = hero.gameObject().AddComponent<DeathListenerC>();
    hero.health = 3;
    hero.OnDamage(50, 0);
    EXPECT_EQ(heroEars.heard, "DestroyAllUi;");
}

/// Reads the carried-over record at the moment the interface is cleared.
class UiMasterProbeC : public Component {
public:
    // The results stay distinct: -2 means the message did not come, -1 that it came before the
    // level was stored, and 4 in the test below that the record was already written.
    void DestroyAllUi() { levelSeen = world().Get<Settings>()->store().GetInt("TempPlayerLevel", -1); }
    int levelSeen = -2;
    static void Describe(TypeBuilder<UiMasterProbeC>& t) { t.Method("DestroyAllUi", &UiMasterProbeC::DestroyAllUi); }
};

TEST(PlayerDeath, WritesTheCarriedOverRecordBeforeTheInterfaceGoes) {
    const testing_support::TempFolder folder("arpg-death-record");
    const std::filesystem::path dir = folder.path();
    TestWorld world;
    // The settings are added before the hit because the death sequence writes its record into
    // their store, which the probe reads back through the world.
    auto& settings = world.AddSubsystem<Settings>(world, dir);
    StatusC& hero = MakeCharacter(world, "Hero", "Player");
    hero.characterName = "Aria";
    hero.level = 4;
    hero.atk = 12;
    hero.maxHealth = 160;
    hero.exp = 33;
    auto& ui = hero.gameObject().AddComponent<UiMasterProbeC>();
    hero.OnDamage(500, 0);
    // The probe took this value while the message was being handled, so it proves the order; the
    // store checks below prove just the final content.
    EXPECT_EQ(ui.levelSeen, 4);
    const SettingsStore& store = settings.store();
    EXPECT_EQ(store.GetInt("PreviousSave"), 10);
    EXPECT_EQ(store.GetString("TempName"), "Aria");
    EXPECT_EQ(store.GetInt("TempPlayerATK"), 12);
    EXPECT_EQ(store.GetInt("TempPlayerMaxHP"), 160);
    EXPECT_EQ(store.GetInt("TempPlayerEXP"), 33);
    EXPECT_TRUE(world.log().Contains("Saved"));
    std::filesystem::remove_all(dir);
}

TEST_F(Dying, IsReachableByMessageWithTheHitText) {
    const MessageResult r = s.gameObject().SendMessage("OnDamage", 30, 0);
    // The method's return value travels back through the message as a string, the same text a
    // direct call gives.
    EXPECT_EQ(std::get<std::string>(r.result), "30");
    EXPECT_EQ(s.health, 70);
}

}  // namespace
