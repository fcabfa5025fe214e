// Monster AI: target search, the state table, the attack rhythm, flinching, skills, freezing.

#include <gtest/gtest.h>

#include <functional>

#include "ai/AIsetC.h"
#include "ai/MonsterRig.h"
#include "common/GameState.h"
#include "world/GlobalConditionC.h"

using namespace engine;
using ai_test::BoltProbeC;
using ai_test::MonsterWorld;
using game::AIsetC;
using game::GlobalConditionC;
using State = game::AIsetC::AIState;

namespace {

// Puts one monster in a small simulated world, advances it by frames or seconds, and checks its
// state, position and the bolts it released. Most timings build on one rhythm: a monster needs a
// frame or two to notice its target and start an attack, releases it after a 0.3 s cast, and may
// begin the next 0.8 s after the last began. Changes made before the first run are there for the
// monster's setup, while later ones act on a monster already running. Skills, flinches and freezes
// are then placed before or after those moments to see which of them still take effect.
constexpr float kFrame = testing_support::kFrame;

TEST(MonsterTargetSearch, PicksTheNearestPlayerOrAlly) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1, 8});
    GameObject& ally = world.MakePlayer({6, 1, 0}, "Ally");
    // At distance 3 this is the nearest object of all, so picking it would show that the tag was
    // ignored; of the tagged two, the ally at 6 beats the player at 8.
    world.MakePlayer({0, 1, 3}, "Untagged");
    world.Run(1);
    EXPECT_EQ(ai.followTarget.get(), &ally);
}

TEST(MonsterTargetSearch, TheFirstOfEquallyNearTargetsWins) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    GameObject& first = world.MakePlayer({5, 1, 0});
    // Both stand exactly 5 away, so a search that let an equal distance replace the current best
    // would end on this later one.
    world.MakePlayer({-5, 1, 0}, "Ally");
    world.Run(1);
    EXPECT_EQ(ai.followTarget.get(), &first);
}

TEST(MonsterTargetSearch, AHurtMonsterSearchesTheWiderRadius) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    GameObject& player = world.MakePlayer({0, 1, 100});
    world.Run(1);
    EXPECT_FALSE(ai.followTarget) << "beyond detectRange";
    EXPECT_FLOAT_EQ(ai.SearchRadius(), 15.0f);
    // One lost point is enough to count as hurt. The radius grows from 15 to 118, which takes in
    // the player 100 away.
    MonsterWorld::StatusOf(ai).health = 99;
    EXPECT_FLOAT_EQ(ai.SearchRadius(), 15.0f + 100.0f + 3.0f);
    world.Run(1);
    EXPECT_EQ(ai.followTarget.get(), &player);
}

TEST(MonsterTargetSearch, KeepsItsLastTargetWhenNobodyIsNear) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    GameObject& player = world.MakePlayer({0, 1, 10});
    world.Run(1);
    // At 60 the player is far outside the unhurt radius of 15, so the new searches find nobody; an
    // empty result must not clear the target.
    player.transform().SetPosition({0, 1, 60});
    world.Run(2);
    EXPECT_EQ(ai.followTarget.get(), &player);
}

struct VerticalCase {
    // Height of the player relative to the monster, negative when the player is below.
    float above;
    State expected;
};

class MonsterVerticalWindow : public ::testing::TestWithParam<VerticalCase> {};

TEST_P(MonsterVerticalWindow, DecidesWhetherAnUnhurtMonsterGivesChase) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1 + GetParam().above, 6});
    world.Run(1);
    EXPECT_EQ(ai.followState, GetParam().expected);
}

// The player is 6 away on the ground, so even 5 higher the straight distance is about 7.8, well
// inside 15. Idle can therefore only come from the height difference, whose upper limit lies
// between 4 and 5.
INSTANTIATE_TEST_SUITE_P(Heights, MonsterVerticalWindow,
                         ::testing::Values(VerticalCase{3, State::Moving}, VerticalCase{4, State::Moving},
                                           VerticalCase{5, State::Idle}, VerticalCase{-5, State::Idle}));

/// One row of the monster's state table: the monster stands at the origin facing the player,
/// runs one frame, is arranged, then runs `seconds` more (one frame when 0).
struct StateRow {
    const char* name;
    vec3 player;
    // The player pointer comes by reference so that a row which destroys the player can also clear
    // the caller's copy.
    std::function<void(MonsterWorld&, AIsetC&, GameObject*&)> arrange;
    State expected;
    float seconds = 0;
};

TEST(MonsterStateTable, FollowsEveryRow) {
    // The state is captured by value because the returned function runs long after this call has
    // ended.
    auto to = [](State s) { return [s](MonsterWorld&, AIsetC& ai, GameObject*&) { ai.followState = s; }; };
    auto attackWith = [](vec3 playerAt, bool removeTarget) {
        return [=](MonsterWorld& world, AIsetC& ai, GameObject*& player) {
            ai.followState = State::Pausing;
            // Starting the routine by hand fixes the moment the attack begins. With a 0.3 s cast
            // and 0.5 s delay it ends at 0.8 s, so the rows using it run 0.85 s to look just past
            // the end.
            ai.StartRoutine(ai.Attack(), "Attack");
            player->transform().SetPosition(playerAt);
            if (removeTarget) {
                // The target has to be gone before the next frame, so that the attack reaches its
                // end without one.
                world.DestroyImmediate(player);
                player = nullptr;
            }
        };
    };
    const std::vector<StateRow> rows = {
        {"setup", {0, 1, 50}, [](MonsterWorld&, AIsetC&, GameObject*&) {}, State::Idle},
        {"Idle, target within detectRange", {0, 1, 10}, to(State::Idle), State::Moving},
        {"Idle, hurt, target far away",
         {0, 1, 40},
         [](MonsterWorld&, AIsetC& ai, GameObject*&) { MonsterWorld::StatusOf(ai).health = 50; },
         State::Moving},
        {"Moving, within approachDistance", {0, 1, 1.5f}, to(State::Moving), State::Pausing},
        {"Moving, at lostSight",
         {0, 1, 30},
         [](MonsterWorld&, AIsetC& ai, GameObject*&) {
             // Lowered so that the player standing 30 away is beyond it.
             ai.lostSight = 20;
             ai.followState = State::Moving;
             // Starting at 50 lets the loop below see that giving up the chase restores full
             // health.
             MonsterWorld::StatusOf(ai).health = 50;
         },
         State::Idle},
        {"Pausing, target beyond approachDistance", {0, 1, 10}, to(State::Pausing), State::Moving},
        {"Moving, no target",
         {0, 1, 10},
         [](MonsterWorld& world, AIsetC& ai, GameObject*& player) {
             ai.followState = State::Moving;
             world.DestroyImmediate(player);
             player = nullptr;
         },
         State::Idle},
        {"any, freezeAll",
         {0, 1, 10},
         [](MonsterWorld& world, AIsetC& ai, GameObject*&) {
             // With the player 10 away a free monster would leave Pausing for Moving, so Idle can
             // only be the work of the freeze.
             ai.followState = State::Pausing;
             game::GameState::Of(world).freezeAll = true;
         },
         State::Idle},
        {"any, Flinch",
         {0, 1, 50},
         [](MonsterWorld&, AIsetC& ai, GameObject*&) {
             // At 50 the player is beyond the unhurt search radius, so the monster would stay Idle
             // if the flinch did not set it moving.
             ai.Flinch({0, 0, 1});
         },
         State::Moving},
        {"Patrol", {0, 1, 1}, to(State::Patrol), State::Patrol},
        {"end of Attack, target beyond approachDistance",
         {0, 1, 1.5f},
         attackWith({0, 1, 10}, false),
         State::Moving,
         0.85f},
        {"end of Attack, no target", {0, 1, 1.5f}, attackWith({0, 1, 1.5f}, true), State::Idle, 0.85f},
        {"end of Attack, target within approachDistance",
         {0, 1, 1.5f},
         attackWith({0, 1, 1.5f}, false),
         State::Pausing,
         0.85f},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh world per row keeps a freeze, a destroyed player or a running attack from
        // leaking into the next one.
        MonsterWorld world;
        AIsetC& ai = world.MakeMonster({0, 1, 0});
        GameObject* player = &world.MakePlayer(row.player);
        // Setup and the first target search happen here, so what a row arranges next is not
        // overwritten by them.
        world.Run(1);
        row.arrange(world, ai, player);
        if (row.seconds > 0)
            world.RunFor(row.seconds);
        else
            world.Run(1);
        EXPECT_EQ(ai.followState, row.expected);
        if (std::string(row.name) == "Moving, at lostSight") {
            EXPECT_EQ(MonsterWorld::StatusOf(ai).health, 100);
        }
        // The attack must start in the same frame that brings the monster into range.
        if (std::string(row.name) == "Moving, within approachDistance") {
            EXPECT_TRUE(ai.attacking);
        }
        // At 0.85 s the first attack is over, so this flag belongs to the next one, begun without
        // leaving Pausing.
        if (std::string(row.name) == "end of Attack, target within approachDistance") {
            EXPECT_TRUE(ai.attacking);
        }
    }
}

TEST(MonsterChase, WalksTowardItsTargetAtItsSpeedAndStopsInRange) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1, 10});
    world.Run(2);  // notices, then turns to walk
    const float start = ai.transform().position().z;
    world.RunFor(1.0);
    EXPECT_NEAR(ai.transform().position().z - start, 4.0f, 0.2f);
    // Three seconds at 4 units a second would cover 12, more than the 10 between them, so the
    // monster must have stopped by itself.
    world.RunFor(2.0);
    EXPECT_EQ(ai.followState, State::Pausing);
    EXPECT_LE(ai.distance, ai.approachDistance + 0.1f);
}

TEST(MonsterAttack, RepeatsEveryCastPlusDelayAndHandsTheCarrierItsAttackValues) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1, 1.5f});
    world.Run(1);
    MonsterWorld::StatusOf(ai).atk = 999;  // copied once at setup
    world.RunFor(3.0);
    const auto& calls = BoltProbeC::calls();
    ASSERT_GE(calls.size(), 3u);
    // One frame goes to setup and one to entering the attack, then the 0.3 s cast runs.
    EXPECT_NEAR(calls[0].time, 2 * kFrame + 0.3, 2 * kFrame);
    for (std::size_t k = 1; k < calls.size(); ++k) EXPECT_NEAR(calls[k].time - calls[k - 1].time, 0.8, 1.5 * kFrame);
    EXPECT_EQ(calls.size(), 4u) << "3 s hold attacks at about 0.33, 1.13, 1.93 and 2.73 s";
    // The strength from before the change to 999 shows that the bolt gets the copy taken at setup,
    // not the current status.
    EXPECT_EQ(calls[0].str, 12);
    EXPECT_EQ(calls[0].mag, 7);
    EXPECT_EQ(calls[0].tag, "Enemy");
    EXPECT_EQ(calls[0].owner, &ai.gameObject());
    EXPECT_EQ(ai.gameObject().tag(), "Enemy");
}

TEST(MonsterAttack, SpawnsAtTheAttackPointAimedAtTheTarget) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    GameObject& point = world.CreateObject("Hand");
    point.transform().SetParent(&ai.transform());
    point.transform().SetLocalPosition({0, 1, 0.5f});
    ai.attackPoint = &point;
    GameObject& target = world.MakePlayer({0, 1, 1.5f});
    // Long enough for the first release at about 0.33 s and well short of the second at 1.13 s, so
    // exactly one bolt exists.
    world.RunFor(0.4);
    ASSERT_EQ(world.Bolts(), 1u);
    GameObject* bolt = world.ObjectsNamed("AiBolt")[0];
    // Both bodies rest where the ground's skin holds them, so the points are taken from there.
    const vec3 hand = ai.transform().position() + vec3(0, 1, 0.5f);
    EXPECT_NEAR(glm::length(bolt->transform().position() - hand), 0.0f, 1e-3f);
    // The hand is 1 above the target's centre, so it aims at the target raised by aimUpward.
    const vec3 aim = glm::normalize(target.transform().position() + vec3(0, 0.8f, 0) - hand);
    EXPECT_NEAR(glm::dot(bolt->transform().forward(), aim), 1.0f, 1e-3f);
}

TEST(MonsterFlinch, DuringTheCastCancelsTheAttackAndSlidesBackFromTheTarget) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1, 1.5f});
    // Three frames bring the monster into its attack while the 0.3 s cast is still running, which
    // is the part a flinch can cancel.
    world.Run(3);
    ASSERT_TRUE(ai.attacking);
    const vec3 before = ai.transform().position();
    // Sent by name with a sideways direction, so that a slide following the hit would show up in
    // x.
    ai.gameObject().SendMessage("Flinch", vec3(1, 0, 0));
    EXPECT_EQ(ai.followState, State::Moving);
    // The slide lasts 0.2 s and covers about 1.2 units, a speed of 6.
    world.RunFor(0.2);
    EXPECT_FALSE(ai.flinch);
    const vec3 slide = ai.transform().position() - before;
    EXPECT_NEAR(slide.z, -1.2f, 0.1f) << "away from the target, whatever the hit's direction";
    EXPECT_NEAR(slide.x, 0.0f, 1e-3f);
    world.RunFor(0.2);  // past the moment the cancelled attack would have spawned
    // An attack begun after the slide needs its own 0.3 s cast, longer than the 0.2 s left, so a
    // bolt here could only come from the cancelled one.
    EXPECT_EQ(world.Bolts(), 0u);
}

TEST(MonsterFlinch, AfterTheSpawnLeavesThatAttackAlone) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1, 1.5f});
    world.RunFor(0.4);
    ASSERT_EQ(world.Bolts(), 1u);
    // The bolt left at about 0.33 s, so this lands in the delay, where there is no cast left to
    // cancel.
    ai.Flinch({0, 0, 1});
    world.RunFor(0.1);
    EXPECT_EQ(world.Bolts(), 1u);
    EXPECT_TRUE(ai.attacking) << "the attack still waits out its delay";
}

TEST(MonsterFlinch, AStableMonsterNeverFlinches) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    ai.stability = true;
    world.MakePlayer({0, 1, 1.5f});
    world.Run(3);
    const vec3 before = ai.transform().position();
    ai.Flinch({0, 0, 1});
    world.RunFor(0.3);
    // The three frames and 0.3 s just pass the release time, so the bolt proves that the cast went
    // on undisturbed.
    EXPECT_EQ(world.Bolts(), 1u);
    EXPECT_EQ(ai.transform().position(), before);
    EXPECT_FALSE(ai.cancelAttack);
}

TEST(MonsterFlinch, ASlideAlreadyStartedMovesAFrozenMonster) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1, 5});
    world.Run(1);
    ai.Flinch({0, 0, 1});
    // Set after the flinch on purpose: the freeze must stop walking and attacking but not a slide
    // already under way.
    MonsterWorld::StatusOf(ai).freeze = true;
    const vec3 before = ai.transform().position();
    world.RunFor(0.3);
    EXPECT_NEAR(ai.transform().position().z - before.z, -1.2f, 0.15f);
    world.RunFor(2.0);
    EXPECT_NEAR(ai.transform().position().z - before.z, -1.2f, 0.15f) << "frozen: no walking";
    EXPECT_EQ(world.Bolts(), 0u);
}

class MonsterSkill : public ::testing::Test {
protected:
    void SetUp() override {
        ai = &world.MakeMonster({0, 1, 0});
        world.MakePlayer({0, 1, 3});
        // Gives the monster its target, 3 away, before a skill is asked for.
        world.Run(1);
        // No test that keeps this value runs for 5 s, so the bolts counted there come from skills.
        ai->attackCast = 5;  // keep normal attacks out of the way
    }
    // Casts for 0.5 s and then holds for 1.5 s; the default distance of 4.5 leaves the target at 3
    // within reach.
    void Cast(float dist = 4.5f) { ai->ActivateSkill(world.bolt, 0.5f, 1.5f, "", dist); }
    MonsterWorld world;
    AIsetC* ai = nullptr;
};

TEST_F(MonsterSkill, SpawnsAfterItsCastTimeAndHoldsTheMonsterForTheDelay) {
    Cast();
    // Both flags are set within the call itself, before another frame runs.
    EXPECT_TRUE(ai->castSkill);
    EXPECT_TRUE(ai->freeze);
    world.RunFor(0.45);
    EXPECT_EQ(world.Bolts(), 0u);
    world.RunFor(0.1);
    EXPECT_EQ(world.Bolts(), 1u);
    // 2.05 s have now passed, just over the 0.5 s cast plus the 1.5 s hold.
    world.RunFor(1.5);
    EXPECT_FALSE(ai->castSkill);
}

TEST_F(MonsterSkill, IsDroppedWhenTheTargetIsNotNearerThanTheSkillDistance) {
    // Equal distances count as too far: the target must be strictly nearer than the skill's
    // distance.
    Cast(3.0f);  // the target is 3 away
    EXPECT_FALSE(ai->castSkill);
}

TEST_F(MonsterSkill, AFlinchDuringTheCastCancelsIt) {
    Cast();
    world.RunFor(0.2);
    ai->Flinch({0, 0, 1});
    // Runs well past the 0.5 s at which the skill would have spawned; the cancel must also release
    // the monster from casting.
    world.RunFor(1.0);
    EXPECT_EQ(world.Bolts(), 0u);
    EXPECT_FALSE(ai->castSkill);
}

TEST_F(MonsterSkill, SilenceBlocksSkillsButNotAttacks) {
    MonsterWorld::StatusOf(*ai).silence = true;
    Cast();
    EXPECT_FALSE(ai->castSkill);
    ai->attackCast = 0.3f;
    // Nearer than the fixture's player at 3, this one becomes the target and is in attack range at
    // once.
    world.MakePlayer({0, 1, 1.5f});
    world.RunFor(1.0);
    EXPECT_GE(world.Bolts(), 1u);
}

TEST(MonsterFreezeAll, SendsMonstersToIdleAndClearingItResumesOnlyWithinDetectRange) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    GameObject& player = world.MakePlayer({0, 1, 10});
    world.Run(2);
    ASSERT_EQ(ai.followState, State::Moving);
    game::GameState::Of(world).freezeAll = true;
    world.Run(1);
    // Taken one frame after the freeze, once the monster has had a chance to react to it.
    const vec3 held = ai.transform().position();
    world.RunFor(1.0);
    EXPECT_EQ(ai.followState, State::Idle);
    EXPECT_EQ(ai.transform().position(), held);
    // Moved out of the 15 range before the freeze lifts, so that clearing the flag alone must not
    // restart the chase; at 12 it does resume.
    player.transform().SetPosition({0, 1, 40});
    game::GameState::Of(world).freezeAll = false;
    world.RunFor(0.5);
    EXPECT_EQ(ai.followState, State::Idle);
    player.transform().SetPosition({0, 1, 12});
    world.Run(2);
    EXPECT_EQ(ai.followState, State::Moving);
}

}  // namespace

namespace {

TEST(MonsterBrokenChain, AMonsterHeldWhenItsNextAttackWasDueAttacksAgainOnceFree) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    world.MakePlayer({0, 1, 1.5f});
    world.Run(2);
    ASSERT_EQ(ai.followState, State::Pausing);
    world.RunFor(0.4);  // the first attack is released at 0.3 s
    ASSERT_EQ(world.Bolts(), 1u);
    game::StatusC& status = MonsterWorld::StatusOf(ai);
    status.freeze = true;  // an ailment holds the monster when the chain asks for the next attack
    // The next attack falls due about 0.8 s after the first began, inside this frozen second, so
    // the chain breaks while the state stays Pausing.
    world.RunFor(1.0);
    EXPECT_EQ(world.Bolts(), 1u);
    EXPECT_EQ(ai.followState, State::Pausing);
    status.freeze = false;
    // Just enough for one new 0.3 s cast, so the monster has to start again almost as soon as it
    // is free.
    world.RunFor(0.35);
    EXPECT_EQ(world.Bolts(), 2u) << "free again beside its target, it attacks";
    world.RunFor(0.8);
    EXPECT_EQ(world.Bolts(), 3u) << "and the chain goes on";
}

/// A monster starting at `monster` chases a player standing at `player` on the ground `build` makes.
struct GroundCase {
    const char* name;
    std::function<void(MonsterWorld&)> build;
    vec3 monster;
    vec3 player;
};

TEST(MonsterGround, WalksOnTheGroundThePlayerWalksOn) {
    auto stairs = [](MonsterWorld& world) {
        // ten flush steps of 0.3 up to a landing 3 high, as the field's mesa stairs
        for (int i = 0; i < 10; ++i) {
            // Heights run from 0.3 for the first step to 3.0 for the tenth, level with the
            // landing.
            const float h = 0.3f * static_cast<float>(i + 1);
            world.MakeGround({0, h, 4.4f + 0.8f * static_cast<float>(i)}, {4, h, 0.8f});
        }
        world.MakeGround({0, 3, 16.4f}, {4, 3, 8});
    };
    auto hill = [](MonsterWorld& world) {
        GameObject& slope = world.MakeGround({0, 0, 0}, {4, 1, 20});
        // Tilted by 20 degrees once made, so the box climbs along z toward the player.
        slope.transform().SetPositionAndRotation({0, 1.2f, 10}, EulerDegrees({-20, 0, 0}));
    };
    auto seams = [](MonsterWorld& world) {
        // a causeway of flush boxes a unit above the floor, the monster on its first box
        for (int i = 0; i < 9; ++i) world.MakeGround({0, 1, -1.0f + 2.0f * static_cast<float>(i)}, {4, 1, 2});
    };
    const std::vector<GroundCase> cases = {
        {"up the stairs", stairs, {0, 1, 0}, {0, 4, 18}},
        {"up a hill", hill, {0, 1, 0}, {0, 4.2f, 14}},
        {"over the seams of flush boxes", seams, {0, 2, 0}, {0, 2, 15}},
    };
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterWorld world;
        c.build(world);
        AIsetC& ai = world.MakeMonster(c.monster);
        // The farthest player is about 18 away, beyond the usual 15, and would otherwise not be
        // noticed.
        ai.detectRange = 30;
        world.MakePlayer(c.player);
        // At 4 units a second this allows about 32 units, ample for the longest route unless the
        // monster gets stuck on an edge.
        world.RunFor(8.0);
        EXPECT_LE(ai.distance, ai.approachDistance + 0.3f);
        EXPECT_EQ(ai.followState, State::Pausing);
    }
}

TEST(MonsterGround, AMonsterWalksOffALedgeAfterItsTargetAndFalls) {
    MonsterWorld world;
    world.MakeGround({0, 3, 0}, {4, 3, 4});
    AIsetC& ai = world.MakeMonster({0, 4, 0});
    // With no player yet the monster just settles on the block, its centre 1 above the surface.
    world.RunFor(1.0);
    EXPECT_NEAR(ai.transform().position().y, 3.0f + 1.0f, 0.15f) << "stands on the block";
    // Added after that check, 3 lower and 8 away, so the chase leads over the edge of the block.
    world.MakePlayer({0, 1, 8});
    world.RunFor(3.0);
    EXPECT_NEAR(ai.transform().position().y, 1.0f, 0.15f) << "followed its target down to the floor";
    EXPECT_EQ(ai.followState, State::Pausing);
}

}  // namespace
