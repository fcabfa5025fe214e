// Damage carriers: the strength roll, side rules by tag, popups, flinch, life drain, launches,
// penetration and walls, and the companions that move, attach, multiply and share carriers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BulletChildGetDamageC.h"
#include "combat/BulletMultipleSpawnC.h"
#include "combat/BulletSetParentC.h"
#include "combat/BulletShotC.h"
#include "combat/DamageAreaC.h"
#include "combat/MoveForwardC.h"
#include "hud/DamagePopupC.h"
#include "movement/CharacterMotorC.h"
#include "support/CombatKit.h"

using namespace engine;
using game::BulletStatusC;
using game::StatusC;
using testing_support::GiveLaunchClips;
using testing_support::kFrame;
using testing_support::MakeCarrier;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

/// Notes what a carrier sends to its target and its shooter.
class ListenerC : public Component {
public:
    // Reached through the name registered in Describe. It keeps the direction of each call, so a
    // test can check both how often a flinch arrived and where it pointed.
    void Flinch(vec3 direction) { flinches.push_back(direction); }
    // Flattens one call into a single string, for example "100 Goblin Goblin", so that a test
    // compares all three arguments at once. A null monster is written as "null" instead of being
    // dereferenced.
    void GetHP(int maxHealth, GameObject* monster, std::string name) {
        bars.push_back(std::to_string(maxHealth) + " " + (monster ? monster->name() : "null") + " " + name);
    }
    std::vector<vec3> flinches;
    std::vector<std::string> bars;
    // Both handlers are registered under string names because a message sent by name can only find
    // methods the type describes. Renaming one here would leave its list empty, and tests that
    // expect an empty list would then pass for the wrong reason.
    static void Describe(TypeBuilder<ListenerC>& t) {
        t.Method("Flinch", &ListenerC::Flinch).Method("GetHP", &ListenerC::GetHP);
    }
};

// One row of the strength table. A row carries both str and mag, so that picking the wrong attack
// value for the type gives a different total.
struct SettingCase {
    const char* name;
    game::AtkType type;
    int str, mag;
    int damage, damageMax, variance;
};

class CarrierStrength : public ::testing::TestWithParam<SettingCase> {};

// Predicts each roll exactly instead of checking a range: a copy of the world's generator makes
// the draws that Setting is about to make.
TEST_P(CarrierStrength, RollsOnceFromTheShootersAttackTheRangeAndTheSpread) {
    const SettingCase c = GetParam();
    TestWorld world;
    auto& carrier = world.CreateObject("Carrier").AddComponent<BulletStatusC>();
    carrier.AttackType = c.type;
    carrier.damage = c.damage;
    carrier.damageMax = c.damageMax;
    carrier.variance = c.variance;
    for (int i = 0; i < 100; ++i) {
        // The copy must be taken before Setting runs and anew in each round, because Setting
        // advances the world's generator while the mirror's draws do not. The order matters too:
        // first the damage range, then the spread. An extra draw in Setting, or a swapped pair,
        // breaks the prediction.
        Random mirror = world.random();
        const int r = mirror.Range(c.damage, c.damageMax);
        const int v = mirror.Range(100 - c.variance, 100 + c.variance);
        carrier.Setting(c.str, c.mag, "Player", nullptr);
        const int attack = c.type == game::AtkType::Magic ? c.mag : c.str;
        EXPECT_EQ(carrier.playerAttack, attack);
        // Integer division drops the fraction. With attack 30, r 15 and v 90 the total is 90 * 45
        // / 100 = 40, not 40.5. Multiplying before dividing is part of what is checked.
        EXPECT_EQ(carrier.totalDamage, v * (attack + r) / 100);
        // Without spread both bounds are 100, so v is 100 and the division gives back attack + r
        // unchanged.
        if (c.variance == 0) {
            EXPECT_EQ(carrier.totalDamage, attack + r);
        }
        if (c.damage == c.damageMax) {
            EXPECT_EQ(r, c.damage);
        }
    }
}

// The NoSpread row works only because this world is never stepped: once a carrier starts, a
// variance of 0 is raised to 1.
INSTANTIATE_TEST_SUITE_P(Table, CarrierStrength,
                         ::testing::Values(SettingCase{"Defaults", game::AtkType::Physic, 30, 99, 10, 20, 15},
                                           SettingCase{"Magic", game::AtkType::Magic, 99, 40, 10, 20, 15},
                                           SettingCase{"NoSpread", game::AtkType::Physic, 30, 0, 10, 20, 0},
                                           SettingCase{"EqualBounds", game::AtkType::Physic, 30, 0, 12, 12, 15}),
                         [](const auto& test) { return std::string(test.param.name); });

// The upper bound of an integer Range is not drawn, which fixes both ends. The lowest total is 85
// * (30 + 10) / 100 = 34. The highest is 114 * (30 + 19) / 100 = 55, where inclusive bounds would
// reach 115 * 50 / 100 = 57.
TEST(CarrierStrength, StaysInsideTheDocumentedRangeWithTheDefaults) {
    TestWorld world;
    auto& carrier = world.CreateObject("Carrier").AddComponent<BulletStatusC>();
    int low = 1000, high = 0;
    // There are 10 damage values times 30 spread values, so 300 equally likely pairs. Only two of
    // them give 55 and four give 34, hence the many rolls needed to meet both ends reliably.
    for (int i = 0; i < 2000; ++i) {
        carrier.Setting(30, 0, "Player", nullptr);
        low = std::min(low, carrier.totalDamage);
        high = std::max(high, carrier.totalDamage);
    }
    EXPECT_EQ(low, 34);
    EXPECT_EQ(high, 55);
}

TEST(CarrierStrength, TheSpreadIsClampedOnceTheCarrierStarts) {
    TestWorld world;
    auto& wide = world.CreateObject("Wide").AddComponent<BulletStatusC>();
    wide.variance = 150;
    auto& none = world.CreateObject("None").AddComponent<BulletStatusC>();
    none.variance = 0;
    // The clamp belongs to the carrier's start, not to the assignment, so a frame has to pass
    // before the limits of 1 and 100 show.
    world.Step(kFrame);
    EXPECT_EQ(wide.variance, 100);
    EXPECT_EQ(none.variance, 1);
}

// Shared scene with one character per side. Members are built in declaration order, so world must
// stay first: the characters and listeners are references to things living inside it.
class Carriers : public ::testing::Test {
protected:
    TestWorld world;
    StatusC& hero = MakeCharacter(world, "Hero", "Player", {0, 0, 0});
    StatusC& goblin = MakeCharacter(world, "Goblin", "Enemy", {0, 0, 2});
    StatusC& ally = MakeCharacter(world, "Fairy", "Ally", {2, 0, 0});
    ListenerC& heroEars = hero.gameObject().AddComponent<ListenerC>();
    ListenerC& goblinEars = goblin.gameObject().AddComponent<ListenerC>();

    // Builds the list anew on each call, so a result taken before a later hit does not contain
    // that hit's popup. The life drain test relies on the order, damage first and healing second.
    std::vector<game::DamagePopupC*> Popups() {
        std::vector<game::DamagePopupC*> out;
        for (GameObject* o : world.ObjectsNamed("CombatTestPopup"))
            out.push_back(o->GetComponent<game::DamagePopupC>());
        return out;
    }
};

TEST_F(Carriers, APlayerCarrierHitsAMonsterShowsTheNumberOverItAndGoes) {
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30, {0, 0, 1});
    // Replaces the rolled strength with a fixed one, so the result is exact: 100 - 40 leaves 60.
    carrier.totalDamage = 40;
    carrier.OnContact(goblin.gameObject());
    EXPECT_EQ(goblin.health, 60);
    EXPECT_EQ(carrier.popDamage, "40");
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->damage, "40");
    // The popup stands at the goblin's position, not at the carrier's (0, 0, 1). The two are kept
    // apart so that a mix-up shows.
    EXPECT_EQ(Popups()[0]->transform().position(), vec3(0, 0, 2));
    EXPECT_EQ(heroEars.bars, (std::vector<std::string>{"100 Goblin Goblin"}));
    EXPECT_TRUE(carrier.gameObject().destroyPending());
    EXPECT_TRUE(goblinEars.flinches.empty());  // flinch is off by default
}

// Contacts are delivered by calling OnContact directly, without physics. One carrier meets all
// three objects in turn, which also shows that an ignored contact does not use it up.
TEST_F(Carriers, APlayerCarrierIgnoresItsOwnSideAndWallsAndStays) {
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30);
    GameObject& wall = world.CreateObject("Wall");
    wall.SetTag("Wall");
    for (GameObject* o : {&hero.gameObject(), &ally.gameObject(), &wall}) carrier.OnContact(*o);
    EXPECT_EQ(hero.health, 100);
    EXPECT_EQ(ally.health, 100);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(carrier.gameObject().destroyPending());
}

TEST_F(Carriers, AMonsterCarrierHitsAlliesWithThePopupAtTheCarrierAndNoHealthBar) {
    // The goblin is the shooter here, so a health bar message would arrive at its listener.
    auto& shooterEars = goblinEars;
    BulletStatusC& carrier = MakeCarrier(world, &goblin.gameObject(), "Enemy", 10, {1, 0, 1});
    carrier.totalDamage = 25;
    carrier.OnContact(ally.gameObject());
    EXPECT_EQ(ally.health, 75);
    ASSERT_EQ(Popups().size(), 1u);
    // This is the carrier's own position. The fairy that was hit stands at (2, 0, 0), so here the
    // popup does not follow the target as it does for a player's carrier.
    EXPECT_EQ(Popups()[0]->transform().position(), vec3(1, 0, 1));
    EXPECT_TRUE(shooterEars.bars.empty());
    carrier.OnContact(goblin.gameObject());  // a monster's own side
    EXPECT_EQ(goblin.health, 100);
}

// The magic defence is subtracted before the element's percentage applies: (30 - 10) * 200 / 100 =
// 40. The other order would give 30 * 2 - 10 = 50. The def of 1000 would swamp the hit if the
// physical defence were used by mistake.
TEST_F(Carriers, AMagicCarrierMeetsTheMagicDefencesWithItsElement) {
    goblin.mdef = 10;
    goblin.def = 1000;
    goblin.elementEffective[1].effective = 200;
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30);
    carrier.AttackType = game::AtkType::Magic;
    carrier.element = game::Elementala::Fire;
    carrier.totalDamage = 30;
    carrier.OnContact(goblin.gameObject());
    EXPECT_EQ(carrier.popDamage, "40");
}

// The offset from (0, 0, -2) to (0, 0, 2) is (0, 0, 4), and the listener receives it normalized as
// (0, 0, 1). The goblin evades, so the flinch does not depend on damage being dealt.
TEST_F(Carriers, FlinchPointsFromTheCarrierToTheTargetWhateverTheResult) {
    goblin.dodge = true;
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30, {0, 0, -2});
    carrier.flinch = true;
    carrier.OnContact(goblin.gameObject());
    EXPECT_EQ(carrier.popDamage, "Evaded");
    ASSERT_EQ(goblinEars.flinches.size(), 1u);
    EXPECT_NEAR(glm::distance(goblinEars.flinches[0], vec3(0, 0, 1)), 0.0f, 1e-6f);
}

// One row of the drain table. An expectedHeal of 0 also means that no second popup may appear.
struct DrainCase {
    const char* name;
    int drain;
    int dealt;  // strength of the hit on a target without defences
    bool guarded;
    bool alreadyDead;
    int expectedHeal;
};

// Carriers already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class LifeDrain : public Carriers, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(LifeDrain, ReturnsAPercentageOfTheDealtDamageAtLeastOne) {
    const DrainCase c = GetParam();
    // Low health leaves room for the largest heal in the table, 12, so the maximum of 100 cannot
    // hide part of it.
    hero.health = 10;
    if (c.guarded) goblin.hiddenStatus.autoGuard = 99;
    if (c.alreadyDead) goblin.dead = true;
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30);
    carrier.drainHp = c.drain;
    carrier.totalDamage = c.dealt;
    carrier.OnContact(goblin.gameObject());
    EXPECT_EQ(hero.health, 10 + c.expectedHeal);
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), c.expectedHeal > 0 ? 2u : 1u);
    if (c.expectedHeal > 0) {
        EXPECT_EQ(popups[1]->damage, std::to_string(c.expectedHeal));
        // The healing number floats 0.75 above the hero, who stands at the origin, and is green,
        // while the damage number stays white.
        EXPECT_EQ(popups[1]->transform().position(), vec3(0, 0.75f, 0));
        EXPECT_EQ(popups[1]->fontStyle.textColor, (Color{0, 1, 0, 1}));
        EXPECT_EQ(popups[0]->fontStyle.textColor, (Color{1, 1, 1, 1}));
    }
}

// The heal is drain percent of the damage dealt: 50 * 10 / 100 = 5. For 5 damage the integer
// result is 0 and is raised to 1, but a guarded hit deals nothing and gets no such minimum. The
// dead target gives 12 from 120, so the heal is not limited by the health it had left.
INSTANTIATE_TEST_SUITE_P(Table, LifeDrain,
                         ::testing::Values(DrainCase{"TenPercentOfFifty", 10, 50, false, false, 5},
                                           DrainCase{"AtLeastOne", 10, 5, false, false, 1},
                                           DrainCase{"GuardHealsNothing", 10, 50, true, false, 0},
                                           DrainCase{"DeadTargetStillFeeds", 10, 120, false, true, 12},
                                           DrainCase{"NoDrain", 0, 50, false, false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// With no shooter there is nobody to heal, so the hit must still go through and leave just its
// damage popup.
TEST_F(Carriers, DrainNeedsAShooter) {
    BulletStatusC& carrier = MakeCarrier(world, nullptr, "Player", 30);
    carrier.drainHp = 50;
    carrier.OnContact(goblin.gameObject());
    EXPECT_EQ(Popups().size(), 1u);
}

// The carrier keeps no record of whom it has hit: two contacts with the same goblin take 10 each,
// 100 to 80.
TEST_F(Carriers, PenetratingCarriersHitEveryEntryAndStay) {
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30);
    carrier.penetrate = true;
    carrier.totalDamage = 10;
    carrier.OnContact(goblin.gameObject());
    carrier.OnContact(goblin.gameObject());
    EXPECT_EQ(goblin.health, 80);
    EXPECT_FALSE(carrier.gameObject().destroyPending());
}

// The first hit brings health to 0 at once. The second still reports its full 77 as the number,
// yet health stays at 0 instead of going negative.
TEST_F(Carriers, AKillingHitThenLaterCarriersInTheSameFrameFindItDead) {
    goblin.health = 5;
    MakeCarrier(world, &hero.gameObject(), "Player", 30).OnContact(goblin.gameObject());
    BulletStatusC& second = MakeCarrier(world, &hero.gameObject(), "Player", 30);
    second.totalDamage = 77;
    second.OnContact(goblin.gameObject());
    EXPECT_EQ(second.popDamage, "77");
    EXPECT_EQ(goblin.health, 0);
}

class Launches : public Carriers {
protected:
    // The carrier member is declared below but is already initialized when this body runs.
    // Penetration keeps it alive after a contact, which lets one test launch the goblin twice with
    // the same carrier.
    Launches() {
        GiveLaunchClips(goblin);
        carrier.knockdown.enable = true;
        carrier.penetrate = true;
    }
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30);
};

// The forces come from the carrier's knockdown settings, of which the fixture changes only enable,
// so 3.5 and 0.2 are the defaults passed on to the motor.
TEST_F(Launches, PushTheMotorAndStartTheKnockDown) {
    auto& motor = goblin.gameObject().AddComponent<game::CharacterMotorC>();
    carrier.OnContact(goblin.gameObject());
    EXPECT_TRUE(motor.bounce);
    EXPECT_FLOAT_EQ(motor.boucingForce, 3.5f);
    EXPECT_FLOAT_EQ(motor.backForce, 0.2f);
    EXPECT_TRUE(goblin.launched);
    EXPECT_TRUE(goblin.freeze);
}

// Without a motor the launch is skipped as a whole, but the damage still counts.
TEST_F(Launches, NeedACharacterMotor) {
    carrier.OnContact(goblin.gameObject());
    EXPECT_LT(goblin.health, 100);
    EXPECT_FALSE(goblin.launched);
}

// An immortal target takes no landed hit, so neither the motor nor the status may react even
// though knockdown is enabled.
TEST_F(Launches, NeedALandedHit) {
    auto& motor = goblin.gameObject().AddComponent<game::CharacterMotorC>();
    goblin.immortal = true;
    carrier.OnContact(goblin.gameObject());
    EXPECT_FALSE(motor.bounce);
    EXPECT_FALSE(goblin.launched);
}

// Walks through a whole launch twice. The second contact comes while the goblin is down and must
// clear that state and start the launch over, not be ignored or leave both flags set.
TEST_F(Launches, RelaunchACharacterLyingDown) {
    auto& motor = goblin.gameObject().AddComponent<game::CharacterMotorC>();
    carrier.OnContact(goblin.gameObject());
    world.RunFor(0.6);
    EXPECT_FALSE(motor.bounce);
    GameObject& ground = world.CreateObject("Ground");
    goblin.OnLandingContact(ground);
    world.RunFor(1.0);
    ASSERT_TRUE(goblin.down);
    carrier.OnContact(goblin.gameObject());
    EXPECT_TRUE(motor.bounce);
    EXPECT_TRUE(goblin.launched);
    EXPECT_FALSE(goblin.down);
    world.RunFor(0.6);
    goblin.OnLandingContact(ground);
    // Time for the rest of the second knock-down to play out, with a small margin. A relaunch that
    // lost its sequence would leave the goblin frozen here.
    world.RunFor(2.0 + 1.0 + 0.1);
    EXPECT_FALSE(goblin.freeze);
}

// The child takes strength and tag from its master during the step, so the master's 33 has to be
// set before it. The shooter reference stays empty, which means effects that need a shooter do not
// run from the child.
TEST_F(Carriers, ChildVolumesShareTheMastersStrengthButNotItsShooter) {
    BulletStatusC& master = MakeCarrier(world, &hero.gameObject(), "Enemy", 30);
    master.totalDamage = 33;
    GameObject& child = world.CreateObject("ChildVolume");
    auto& own = child.AddComponent<BulletStatusC>();
    child.AddComponent<game::BulletChildGetDamageC>().master = &master.gameObject();
    world.Step(kFrame);
    EXPECT_EQ(own.totalDamage, 33);
    EXPECT_EQ(own.shooterTag, "Enemy");
    EXPECT_FALSE(own.shooter);
}

TEST_F(Carriers, StraightProjectilesFlyStopAtWallsAndExpire) {
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30);
    carrier.hitEffect = world.GetTemplate("CombatTestEffect");
    carrier.penetrate = true;
    auto& shot = carrier.gameObject().AddComponent<game::BulletShotC>();
    // A yaw of 90 degrees turns forward from +z to +x, so half a second of flight shows up in x
    // while z stays near 0. Reaching 10 in that time means a speed of 20 units per second.
    carrier.transform().SetEulerAngles({0, 90, 0});
    world.RunFor(0.5);
    EXPECT_NEAR(carrier.transform().position().x, 10.0f, 0.4f);
    EXPECT_NEAR(carrier.transform().position().z, 0.0f, 1e-4f);
    GameObject& wall = world.CreateObject("Rock");
    wall.SetTag("Wall");
    shot.OnContact(wall);  // any wall stops it, penetrating or not
    EXPECT_TRUE(carrier.gameObject().destroyPending());
    EXPECT_EQ(world.ObjectsNamed("CombatTestEffect").size(), 1u);

    auto& forward = world.CreateObject("Bolt").AddComponent<game::MoveForwardC>();
    world.RunFor(0.5);
    EXPECT_NEAR(forward.transform().position().z, 10.0f, 0.4f);
    EXPECT_EQ(forward.absoluteDirection, vec3(0, 0, 1));
    // Brings the bolt's age to 1.05 seconds, past its lifetime. The forward reference must not be
    // used after this, since its object is gone.
    world.RunFor(0.55);
    EXPECT_EQ(world.Find("Bolt"), nullptr);
}

// The volume starts at (1, 1, 7) and ends at (1, 1, 5): it keeps x and y, takes the hero's z and
// becomes a child of the hero. The swing's own penetrate flag then decides about walls, as the
// same object passes one with it on and is destroyed with it off.
TEST_F(Carriers, AttachedVolumesFollowTheShooterAndPassWallsWhenPenetrating) {
    hero.transform().SetPosition({0, 0, 5});
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 30, {1, 1, 7});
    auto& swing = carrier.gameObject().AddComponent<game::BulletSetParentC>();
    swing.penetrate = true;
    world.Step(kFrame);
    EXPECT_EQ(carrier.transform().parent(), &hero.transform());
    EXPECT_NEAR(glm::distance(carrier.transform().position(), vec3(1, 1, 5)), 0.0f, 1e-5f);
    GameObject& wall = world.CreateObject("Rock");
    wall.SetTag("Wall");
    swing.OnContact(wall);
    EXPECT_FALSE(carrier.gameObject().destroyPending());
    swing.penetrate = false;
    swing.OnContact(wall);
    EXPECT_TRUE(carrier.gameObject().destroyPending());
}

TEST_F(Carriers, MultipleSpawnsReleaseSetUpCarriersThenGo) {
    BulletStatusC& carrier = MakeCarrier(world, &hero.gameObject(), "Player", 42);
    auto& spawner = carrier.gameObject().AddComponent<game::BulletMultipleSpawnC>();
    spawner.spawnPrefab = world.GetTemplate("CombatTestCarrier");
    GameObject& point = world.CreateObject("Point");
    point.transform().SetPosition({4, 0, 4});
    // With a single entry the random choice is certain, so the spawn position can be compared
    // exactly.
    spawner.randomSpawnPoint = {&point};
    // Nothing is released by 0.45 seconds, one carrier by 0.55 and three by 1.65, after which the
    // spawner's own object is gone. Each check sits clear of a release, so frame rounding does not
    // matter.
    world.RunFor(0.45);
    EXPECT_TRUE(world.ObjectsNamed("CombatTestCarrier").empty());
    world.RunFor(0.1);
    ASSERT_EQ(world.ObjectsNamed("CombatTestCarrier").size(), 1u);
    const auto* spawned = world.ObjectsNamed("CombatTestCarrier")[0]->GetComponent<BulletStatusC>();
    // The spawner hands on its own attack and shooter, so the new carrier counts as the hero's,
    // not as one without an owner.
    EXPECT_EQ(spawned->playerAttack, 42);
    EXPECT_EQ(spawned->shooter.get(), &hero.gameObject());
    EXPECT_EQ(spawned->transform().position(), vec3(4, 0, 4));
    world.RunFor(1.1);
    EXPECT_EQ(world.ObjectsNamed("CombatTestCarrier").size(), 3u);
    EXPECT_TRUE(world.ObjectsNamed("Carrier").empty());
}

// Each entry costs 50, with no pause between hits: 120 - 50 - 50 = 20. Starting above 100 leaves
// the hero alive after the second hit.
TEST_F(Carriers, HazardsHitOnlyThePlayerOnEveryEntry) {
    hero.health = 120;
    auto& spikes = world.CreateObject("Spikes").AddComponent<game::DamageAreaC>();
    spikes.OnContact(hero.gameObject());
    spikes.OnContact(hero.gameObject());
    spikes.OnContact(goblin.gameObject());
    EXPECT_EQ(hero.health, 20);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(goblin.health, 100);
}

}  // namespace
