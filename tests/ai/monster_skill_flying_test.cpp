// Monster skills on a timer, and flying monsters that land near their target and take off again.

#include <gtest/gtest.h>

#include "ai/FlyingEnemyC.h"
#include "common/GameState.h"
#include "ai/MonsterRig.h"
#include "ai/MonsterSkillC.h"
#include "movement/CharacterMotorC.h"

using namespace engine;
using ai_test::MonsterWorld;
using game::AIsetC;
using game::FlyingEnemyC;
using game::MonsterSkillC;

namespace {

// These tests step a simulated MonsterWorld by seconds or frames and read the public state of a
// monster's components. The first fixture gives a monster one timed skill and counts the bolts and
// cast effects that appear. The second hovers a flyer over a box ground and moves its target to
// set off descents and take-offs. A flyer's flying value is 0 while hovering or standing, 1 while
// descending and 2 while rising, and its AI is frozen during 1 and 2.
class SkillTimer : public ::testing::Test {
protected:
    void SetUp() override {
        ai = &world.MakeMonster({0, 1, 0});
        ai->attackCast = 100;  // normal attacks stay out of the way
        skills = &ai->gameObject().AddComponent<MonsterSkillC>();
        skills->skillSet[0].skillPrefab = world.bolt;
        effect = &world.CreateObject("Sparks");
        effect->SetActive(false);
    }
    // The inactive template has the same name and is counted too, so one is taken off. The count
    // is unsigned: without the template in the scene it would wrap round instead of giving 0.
    std::size_t Effects() const { return world.ObjectsNamed("Sparks").size() - 1; }

    MonsterWorld world;
    AIsetC* ai = nullptr;
    MonsterSkillC* skills = nullptr;
    GameObject* effect = nullptr;
};

TEST_F(SkillTimer, BeginsAfterOneAndAHalfSecondsAndTriesEveryFourSeconds) {
    world.MakePlayer({0, 1, 3});
    world.RunFor(1.45);
    EXPECT_FALSE(skills->begin);
    world.RunFor(0.1);
    EXPECT_TRUE(skills->begin);
    // First attempt at 1.5 + 2.0, spawning 0.5 later; then one every 2.0 + 0.5 + 1.5 s.
    world.RunFor(2.45);
    // The clock stands at 1.45 + 0.1 + 2.45 = 4.0 s, just when the bolt falls due; waits that end
    // late put it in the next step, which runs to 4.2 s.
    EXPECT_EQ(world.Bolts(), 0u);
    world.RunFor(0.2);
    EXPECT_EQ(world.Bolts(), 1u);
    world.RunFor(4.0);
    EXPECT_EQ(world.Bolts(), 2u);
    EXPECT_NEAR(ai_test::BoltProbeC::calls()[1].time - ai_test::BoltProbeC::calls()[0].time, 4.0, 0.05);
}

TEST_F(SkillTimer, AnAttemptOutOfRangeStillShowsTheCastEffectAndBlocksTheNext) {
    skills->skillSet[0].castEffect = Prefab(effect, "Sparks");
    world.MakePlayer({0, 1, 10});  // beyond skillDistance
    ai->detectRange = 1;           // and the monster does not walk up
    // Just past the attempt at 1.5 + 2.0 = 3.5 s, while the cast effect is still showing.
    world.RunFor(3.55);
    EXPECT_TRUE(skills->onSkill);
    EXPECT_EQ(Effects(), 1u);
    EXPECT_TRUE(ai->gameObject().transform().Find("Sparks")) << "the effect rides on the monster";
    world.RunFor(0.5);
    EXPECT_EQ(Effects(), 0u);
    EXPECT_TRUE(skills->onSkill) << "castTime + delayTime block the next attempt";
    // The clock reaches 5.55 s, just past the end of the block at 3.5 + 0.5 + 1.5 = 5.5 s.
    world.RunFor(1.5);
    EXPECT_FALSE(skills->onSkill);
    EXPECT_EQ(world.Bolts(), 0u);
}

TEST_F(SkillTimer, AMonsterWithOneSkillAlwaysUsesIt) {
    skills->skillSet[0].castTime = 0.1f;
    skills->skillSet[0].delayTime = 0.1f;
    skills->delay = 0.1f;
    world.MakePlayer({0, 1, 3});
    world.RunFor(5.0);
    // After the 1.5 s start, 3.5 s remain for cycles of 0.3 s, room for about eleven. Ten leaves
    // slack only for waits that end a frame late.
    EXPECT_GE(world.Bolts(), 10u);
}

TEST_F(SkillTimer, StandsStillWhileFreezeAllIsSet) {
    game::GameState::Of(world).freezeAll = true;
    world.MakePlayer({0, 1, 3});
    world.RunFor(5.0);
    // An exact zero shows that the timer itself stood still, not merely that spawning was held
    // back.
    EXPECT_EQ(skills->wait, 0.0f);
    EXPECT_EQ(world.Bolts(), 0u);
}

/// A flyer hovering 3 above the ground, its AI not chasing on its own (the tests move the target).
class Flying : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& ground = world.CreateObject("Ground");
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
        // The box is 1 thick, so its top lies at y = 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        ai = &world.MakeMonster({0, 4, 0}, "Bat");
        ai->detectRange = 0.1f;
        flyer = &ai->gameObject().AddComponent<FlyingEnemyC>();
        player = &world.MakePlayer({0, 4, 20});
        flyer->target = player;
        world.Run(2);
    }
    void PlaceTarget(float distance) {
        // The target is placed level with the flyer, so the distance is exact whatever height the
        // flyer is at. The single frame afterwards lets the flyer react, and callers read its
        // state straight away.
        player->transform().SetPosition(ai->transform().position() + vec3(0, 0, distance));
        world.Run(1);
    }

    MonsterWorld world;
    AIsetC* ai = nullptr;
    FlyingEnemyC* flyer = nullptr;
    GameObject* player = nullptr;
};

TEST_F(Flying, KeepsHoveringUntilItsTargetIsWithinFlyDownRange) {
    PlaceTarget(6);
    world.RunFor(0.5);
    EXPECT_EQ(flyer->flying, 0);
    EXPECT_FALSE(ai->freeze);
    EXPECT_NEAR(ai->transform().position().y, 4.0f, 1e-3f);
}

TEST_F(Flying, DescendsLandsAndHandsBackToTheAiAfterTheLandingDelay) {
    PlaceTarget(5);
    EXPECT_EQ(flyer->flying, 1);
    EXPECT_TRUE(ai->freeze);
    world.RunFor(0.45);  // 3 units at 8 per second, then the touch
    EXPECT_TRUE(ai->freeze);
    EXPECT_LT(ai->transform().position().y, 1.2f);
    world.RunFor(0.5);
    EXPECT_TRUE(flyer->onGround);
    EXPECT_EQ(flyer->flying, 0);
    EXPECT_FALSE(ai->freeze);
}

TEST_F(Flying, TakesOffByItsFlyUpHeightWhenTheTargetGetsFlyUpRangeAway) {
    PlaceTarget(5);
    world.RunFor(1.0);
    ASSERT_TRUE(flyer->onGround);
    const float ground = ai->transform().position().y;
    PlaceTarget(8);
    world.RunFor(0.3);
    EXPECT_TRUE(flyer->onGround) << "8.5 is needed to take off";
    PlaceTarget(8.5f);
    EXPECT_EQ(flyer->flying, 2);
    EXPECT_FALSE(flyer->onGround);
    EXPECT_TRUE(ai->freeze);
    EXPECT_NEAR(flyer->currentHeight, ground, 1e-3f);
    world.RunFor(1.0);
    EXPECT_EQ(flyer->flying, 0);
    EXPECT_FALSE(ai->freeze);
    // Rising 7 units at 8 per second takes 0.875 s, so one second is enough. The tolerance is one
    // frame of that movement, since the rise ends on a frame boundary.
    EXPECT_NEAR(ai->transform().position().y, ground + 7.0f, 8.0f / 60.0f + 1e-3f);
}

TEST(FlyingSetup, StartsInTheAirWithTheMotorOff) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 5, 0}, "Bat");
    auto& motor = ai.gameObject().AddComponent<game::CharacterMotorC>();
    auto& flyer = ai.gameObject().AddComponent<FlyingEnemyC>();
    world.Run(2);
    EXPECT_FALSE(motor.enabled());
    EXPECT_EQ(flyer.ai.get(), &ai);
    EXPECT_EQ(flyer.mainModel.get(), &ai.gameObject());
    EXPECT_NEAR(ai.transform().position().y, 5.0f, 1e-4f) << "no gravity in the air";
}

TEST_F(Flying, SwitchesTheMotorOnForTheGroundAndOffForTheAir) {
    // The fixture has already run the flyer's setup, so this motor arrives afterwards and the
    // flyer has to find it when it lands.
    auto& motor = ai->gameObject().AddComponent<game::CharacterMotorC>();
    motor.SetEnabled(false);  // as the flyer's setup left it
    PlaceTarget(5);
    world.RunFor(1.0);
    ASSERT_TRUE(flyer->onGround);
    EXPECT_TRUE(motor.enabled());
    PlaceTarget(9);
    EXPECT_FALSE(motor.enabled());
}

TEST_F(Flying, AnyColliderTouchedWhileDescendingCountsAsLanding) {
    GameObject& wall = world.CreateObject("Wall");
    wall.SetTag("Wall");
    wall.AddComponent<BoxCollider>().size = {2, 2, 2};
    wall.transform().SetPosition({0, 1, 0});  // its top is 2 above the ground
    world.Run(1);
    // Called directly, because the target is still 20 away and would not set off a descent.
    flyer->FlyDown();
    for (int frame = 0; frame < 60 && !flyer->onGround; ++frame) world.Run(1);
    EXPECT_TRUE(flyer->onGround);
    // A monster's origin rests about 1 above what it stands on: near 3 on the wall, near 1 on the
    // ground.
    EXPECT_GT(ai->transform().position().y, 2.9f) << "landed on the wall, not on the ground";
}

}  // namespace
