// Ally AI and pets: the state table, the combo rhythm, flinching, going back to the master,
// targets and masters that disappear, and summoning.

#include <gtest/gtest.h>

#include "ai/AIfriendC.h"
#include "ai/MonsterRig.h"
#include "ai/SpawnPetC.h"
#include "combat/AttackTriggerC.h"
#include "combat/BulletStatusC.h"
#include "common/ClipPlayback.h"

using namespace engine;
using ai_test::MonsterWorld;
using game::AIfriendC;
using State = game::AIfriendC::AIStatef;

namespace {

// Adds allies to the monster world. The master stands 2 behind the origin, where most tests place
// their ally, so an ally without a target is already close enough to stand idle.
class AllyWorld : public MonsterWorld {
public:
    AllyWorld() { master = &MakePlayer({0, 1, -2}); }

    /// An ally at `position` serving `master`, with `hits` attack clips.
    AIfriendC& MakeAlly(vec3 position, int hits = 1) {
        GameObject& a = CreateObject("Spirit");
        a.transform().SetPosition(position);
        a.AddComponent<CharacterController>();
        auto& status = a.AddComponent<game::StatusC>();
        // The two attack values differ, so a test can tell whether they were swapped on the way
        // into the ally or its hits.
        status.atk = 9;
        status.matk = 4;
        auto& ally = a.AddComponent<AIfriendC>();
        ally.master = master;
        ally.attackPrefab = bolt;
        // The default clips are dropped so that the combo has exactly `hits` entries.
        ally.attackAnimation.clear();
        for (int i = 0; i < hits; ++i) ally.attackAnimation.push_back(game::MakeClip("Hit" + std::to_string(i), 0.4f));
        return ally;
    }
    /// A monster stand-in: an object tagged "Enemy" with a controller.
    GameObject& MakeEnemy(vec3 position) { return MakePlayer(position, "Enemy"); }

    GameObject* master = nullptr;
};

TEST(AllySetup, TagsItselfCopiesItsAttackAndCountsItsCombo) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0}, 3);
    world.Run(1);
    EXPECT_EQ(ally.gameObject().tag(), "Ally");
    EXPECT_EQ(ally.continueAttack, 3);
    EXPECT_EQ(ally.atk, 9);
    EXPECT_EQ(ally.mag, 4);
    EXPECT_TRUE(world.physics->GetIgnoreCollision(*ally.gameObject().GetComponent<Collider>(),
                                                  *world.master->GetComponent<Collider>()));
}

TEST(AllySetup, WithoutAMasterItSaysSoAndDiesOnItsFirstFrame) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0});
    ally.master = nullptr;
    GameObject* object = &ally.gameObject();
    // The reference turns false once the object is destroyed, whereas the raw pointer cannot be
    // tested for that.
    ObjectRef watch = object;
    world.Run(2);
    EXPECT_TRUE(world.log().Contains("Please Assign It's Master first"));
    EXPECT_FALSE(watch);
}

TEST(AllyMaster, WhenTheMasterIsDestroyedTheAllyDiesOnItsNextFrame) {
    AllyWorld world;
    ObjectRef ally = &world.MakeAlly({0, 1, 0}).gameObject();
    world.Run(2);
    world.DestroyImmediate(world.master);
    world.Run(1);
    EXPECT_FALSE(ally);
}

/// One row of the ally's state table: the ally stands at the origin with its master behind it,
/// one frame runs, the row arranges, and one more frame runs.
struct AllyRow {
    const char* name;
    State from;
    vec3 enemy;  // y below 0: no enemy
    vec3 master;
    State expected;
};

TEST(AllyStateTable, FollowsEveryRow) {
    // Rows come in pairs around a limit. An enemy 10 away is chased and one 20 away is not. The
    // enemy at height 6 is ignored although it is only about 7.1 away (5 up, 5 ahead), so height
    // counts separately from distance. A master 13 away calls back a pausing ally, just past the
    // limit of 12.
    const std::vector<AllyRow> rows = {
        {"FollowMaster, master within 3", State::FollowMaster, {0, -1, 0}, {0, 1, -2}, State::Idle},
        {"FollowMaster, master far", State::FollowMaster, {0, -1, 0}, {0, 1, -8}, State::FollowMaster},
        {"Idle, target within detectRange", State::Idle, {0, 1, 10}, {0, 1, -2}, State::Moving},
        {"Idle, target 20 away is not chased", State::Idle, {0, 1, 20}, {0, 1, -2}, State::Idle},
        {"Idle, target above the window", State::Idle, {0, 6, 5}, {0, 1, -2}, State::Idle},
        {"Idle, no target, master away", State::Idle, {0, -1, 0}, {0, 1, -8}, State::FollowMaster},
        {"Moving, target in range", State::Moving, {0, 1, 2}, {0, 1, -2}, State::Pausing},
        {"Moving, master beyond detectRange + 5", State::Moving, {0, 1, 10}, {0, 1, -21}, State::FollowMaster},
        {"Pausing, target left the range", State::Pausing, {0, 1, 6}, {0, 1, -2}, State::Moving},
        {"Pausing, master beyond 12", State::Pausing, {0, 1, 2}, {0, 1, -13}, State::FollowMaster},
        {"Escape stays", State::Escape, {0, 1, 2}, {0, 1, -2}, State::Escape},
    };
    for (const AllyRow& row : rows) {
        SCOPED_TRACE(row.name);
        AllyWorld world;
        AIfriendC& ally = world.MakeAlly({0, 1, 0});
        if (row.enemy.y >= 0) world.MakeEnemy(row.enemy);
        // This frame completes the ally's setup and lets it find its target. Positions and state
        // are forced afterwards, because the frame may already have changed them, and the next
        // frame alone is what the row judges.
        world.Run(1);
        world.master->transform().SetPosition(row.master);
        ally.transform().SetPosition({0, 1, 0});
        ally.followState = row.from;
        world.Run(1);
        EXPECT_EQ(ally.followState, row.expected);
    }
}

TEST(AllyMaster, AMasterMoreThanThirtyAwayHasTheAllyPutBesideHimRaised) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0});
    world.Run(2);
    // 31 is just past the limit of 30, and far more than the ally could walk in the single frame
    // that follows.
    world.master->transform().SetPosition({0, 1, 31});
    world.Run(1);
    EXPECT_NEAR(ally.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(ally.transform().position().z, 31.0f, 0.2f);
    // The master's height of 1 plus 1.7 gives 2.7, so the bound of 2.0 leaves room for one frame
    // of falling.
    EXPECT_GT(ally.transform().position().y, 2.0f) << "placed 1.7 above the master, then falling";
}

TEST(AllyMaster, AChasingAllyGoesBackWhenItsMasterWalksAway) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0});
    world.MakeEnemy({0, 1, 12});
    world.Run(3);
    ASSERT_EQ(ally.followState, State::Moving);
    // The enemy stays where it was, so the ally has to give up a target it could still reach.
    world.master->transform().SetPosition({0, 1, -25});
    world.Run(1);
    EXPECT_EQ(ally.followState, State::FollowMaster);
    const float before = glm::length(ally.transform().position() - world.master->transform().position());
    world.RunFor(1.0);
    // The state alone would not prove movement, so the gap must also shrink by more than 3 within
    // a second.
    EXPECT_LT(glm::length(ally.transform().position() - world.master->transform().position()), before - 3.0f);
}

TEST(AllyTarget, ATargetDestroyedMidChaseSendsTheAllyBackToItsMaster) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0});
    GameObject& enemy = world.MakeEnemy({0, 1, 8});
    world.Run(3);
    ASSERT_EQ(ally.followState, State::Moving);
    world.DestroyImmediate(&enemy);
    // One frame only: with the master about 2 away, a further frame would already turn
    // FollowMaster into Idle.
    world.Run(1);
    EXPECT_FALSE(ally.followTarget);
    EXPECT_EQ(ally.followState, State::FollowMaster);
}

TEST(AllyTarget, ATargetDestroyedMidComboEndsTheComboAndTheAllyStands) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0}, 3);
    ObjectRef castEffect = &world.CreateObject("Sparks");
    ally.castEffect = castEffect;
    GameObject& enemy = world.MakeEnemy({0, 1, 2.5f});
    world.Run(4);
    ASSERT_EQ(ally.followState, State::Pausing);
    world.DestroyImmediate(&enemy);
    // A cast of 0.5, the 0.8 that follows each hit, the 1.0 before the ally decides again, and 0.1
    // of margin: 2.4 seconds. A second hit would have been released at 1.8, so a count of one
    // shows that the combo stopped.
    world.RunFor(0.5 + 0.8 + 1.0 + 0.1);
    EXPECT_EQ(world.Bolts(), 1u) << "the hit in its cast is released, the next never starts";
    EXPECT_FALSE(castEffect->activeSelf());
    EXPECT_EQ(ally.followState, State::Idle);
    EXPECT_FALSE(ally.freeze);
}

TEST(AllyTarget, PicksTheNearestEnemyHoweverFar) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0});
    // The farther enemy is created first, so taking the first one found would fail. Both are well
    // outside the distance at which an ally gives chase; being the target does not depend on that.
    world.MakeEnemy({0, 1, 300});
    GameObject& nearer = world.MakeEnemy({200, 1, 0});
    world.Run(1);
    EXPECT_EQ(ally.followTarget.get(), &nearer);
}

TEST(AllyCombo, ThreeHitsEveryCastPlusDelayThenTheDecision) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0}, 3);
    world.MakeEnemy({0, 1, 2});
    world.Run(3);  // FollowMaster to Idle, Idle to Moving, Moving into range: the combo starts
    ASSERT_EQ(ally.followState, State::Pausing);
    const double start = world.time().time;
    // The combo lasts 3 times 1.3, then 1.0 passes before the decision and 0.5 for the next cast,
    // so the fourth hit is due at 5.4. Running 5.5 seconds just includes it.
    world.RunFor(3 * 1.3 + 1.0 + 0.6);
    const auto& calls = ai_test::BoltProbeC::calls();
    ASSERT_GE(calls.size(), 4u) << "three hits, then a new combo";
    // Hits are due 0.5, 1.8 and 3.1 seconds after the start: each waits for its own cast, and hits
    // follow 1.3 apart.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(calls[i].time - start, 0.5 + 1.3 * i, 0.05);
    EXPECT_NEAR(calls[3].time - start, 3 * 1.3 + 1.0 + 0.5, 0.05) << "the next combo";
    // The hit carries "Player" although the ally itself is tagged "Ally".
    EXPECT_EQ(calls[0].tag, "Player");
    EXPECT_EQ(calls[0].str, 9);
    EXPECT_EQ(calls[0].owner, &ally.gameObject());
}

TEST(AllyCombo, AFlinchInTheCastCancelsTheComboAndLeavesTheAllyMoving) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0}, 3);
    world.MakeEnemy({0, 1, 2});
    world.Run(3);
    ally.Flinch({0, 0, -1});
    EXPECT_EQ(ally.followState, State::Moving);
    // 0.45 is still inside the 0.5 cast, so the first check sees the flinch alone. At 0.6 the
    // cancelled hit would have been released, while a combo begun after 0.45 cannot release before
    // 0.95. The count of zero therefore belongs to the cancelled hit.
    world.RunFor(0.45);
    EXPECT_EQ(ally.followState, State::Moving);
    world.RunFor(0.15);
    EXPECT_EQ(world.Bolts(), 0u) << "the cancelled hit is never released";
    EXPECT_EQ(ally.followState, State::Pausing) << "the frame step, not the combo, starts the next one";
}

TEST(AllyCombo, AFlinchWhileFrozenByAnAilmentStillReleasesTheHit) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0});
    world.MakeEnemy({0, 1, 2});
    world.Run(3);
    // Set on the status before the flinch, since it is the status being frozen that keeps the cast
    // from being cancelled. The 0.6 seconds then cover the 0.5 cast.
    ally.gameObject().GetComponent<game::StatusC>()->freeze = true;
    ally.Flinch({0, 0, -1});
    world.RunFor(0.6);
    EXPECT_EQ(world.Bolts(), 1u);
}

TEST(AllyCombo, AStableAllyNeverFlinches) {
    AllyWorld world;
    AIfriendC& ally = world.MakeAlly({0, 1, 0});
    ally.stability = true;
    world.MakeEnemy({0, 1, 2});
    world.Run(3);
    ally.Flinch({0, 0, -1});
    EXPECT_FALSE(ally.flinch);
    // Still pausing, so the combo in progress was not broken off.
    EXPECT_EQ(ally.followState, State::Pausing);
}

// ---- summoning ----

class Summoning : public ::testing::Test {
protected:
    void SetUp() override {
        caster = world.master;
        attack = &caster->AddComponent<game::AttackTriggerC>();
        // The template has no master. A summoned pet must be given one from the caster, or it
        // would die like any ally without a master.
        GameObject& pet = world.CreateTemplateObject("Spirit");
        pet.AddComponent<CharacterController>();
        pet.AddComponent<game::StatusC>();
        pet.AddComponent<AIfriendC>();
        petPrefab = Prefab(&pet, "Spirit");
        world.Run(1);
    }
    /// What a summoning skill does: spawn its carrier at `at` and hand it the caster.
    GameObject& Summon(vec3 at) {
        GameObject& carrier = world.CreateObject("SummonSpirit");
        carrier.transform().SetPosition(at);
        // The caster and the prefab are both in place before the next frame, in which the carrier
        // summons and disappears.
        carrier.AddComponent<game::BulletStatusC>().Setting(10, 10, "Player", caster);
        carrier.AddComponent<game::SpawnPetC>().petPrefab = petPrefab;
        return carrier;
    }

    AllyWorld world;
    GameObject* caster = nullptr;
    game::AttackTriggerC* attack = nullptr;
    Prefab petPrefab;
};

TEST_F(Summoning, SpawnsThePetAboveTheCarrierServingTheCasterAndRemovesTheCarrier) {
    ObjectRef carrier = &Summon({1, 1, 1});
    world.Run(1);
    EXPECT_FALSE(carrier);
    ASSERT_TRUE(attack->pet);
    AIfriendC* ally = attack->pet->GetComponent<AIfriendC>();
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(ally->master.get(), caster);
    EXPECT_EQ(attack->pet->tag(), "Ally");
    // A carrier at height 1 gives a spawn height of 1.3, and 1.2 allows for the fall during the
    // same frame.
    EXPECT_GT(attack->pet->transform().position().y, 1.2f) << "spawned 0.3 above the carrier";
}

TEST_F(Summoning, ASecondSummonKillsTheFirstPet) {
    Summon({1, 1, 1});
    world.Run(1);
    // A copy of the reference, because the second summon makes attack->pet point to the new pet.
    ObjectRef first = attack->pet;
    Summon({2, 1, 1});
    world.Run(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(attack->pet);
    EXPECT_NE(attack->pet.get(), first.get());
}

TEST_F(Summoning, APetLivesUntilItsStatusDiesOrItsMasterGoes) {
    Summon({1, 1, 1});
    world.Run(1);
    // Taken out of the trigger because the trigger is a component of the caster and is gone once
    // the caster is destroyed.
    ObjectRef pet = attack->pet;
    world.RunFor(5.0);
    EXPECT_TRUE(pet);
    world.DestroyImmediate(caster);
    world.Run(2);
    EXPECT_FALSE(pet);
}

TEST_F(Summoning, ACarrierWithoutACasterSummonsNothingAndSaysSo) {
    GameObject& carrier = world.CreateObject("SummonSpirit");
    // Setting is never called on this carrier, so it has no owner who could become the pet's
    // master.
    carrier.AddComponent<game::BulletStatusC>();
    carrier.AddComponent<game::SpawnPetC>().petPrefab = petPrefab;
    world.Run(1);
    EXPECT_TRUE(world.log().Contains("nothing is summoned"));
    EXPECT_EQ(world.ObjectsWithTag("Ally").size(), 0u);
}

}  // namespace
