// The knock-down sequence: launch, flight, landing, lying down, getting up; refusals; and a
// launch that interrupts a get-up.

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "support/CombatKit.h"

using namespace engine;
using game::StatusC;
using testing_support::GiveLaunchClips;
using testing_support::kFrame;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

// Runs a character's knock-down against a simulated clock, with landing contacts reported by hand
// instead of by physics. A launch freezes the character until a contact with suitable ground; it
// then lies for the down duration, plays its get-up and is released. The character begins on layer
// 8, is moved to layer 2 while lying, and must be back on 8 at the end. The fixture's world is
// declared first because the character and the ground are created in it.
class KnockDown : public ::testing::Test {
protected:
    KnockDown() {
        // The get-up takes the one second given here. With two seconds of lying down, the
        // character is free about three seconds after it lands.
        GiveLaunchClips(s, 1.0f);
        s.gameObject().SetLayer(8);
        ground.SetTag("Untagged");
    }
    void RunFor(double seconds) {
        // Time advances in whole frames, so a run can overshoot by part of one. The small margin
        // in the loop keeps rounding from adding an extra frame, and the checks leave gaps of 0.05
        // seconds or so for the same reason.
        const double end = world.time().time + seconds;
        while (world.time().time < end - 1e-9) world.Step(kFrame);
    }
    /// Launches as a carrier with the default launch settings does.
    void Launch() { s.BounceUp(0.5f, 2.0f); }

    TestWorld world;
    StatusC& s = MakeCharacter(world, "Goblin", "Enemy");
    GameObject& ground = world.CreateObject("Ground");
};

TEST_F(KnockDown, RunsFromLaunchThroughLandingAndGetUp) {
    Launch();
    EXPECT_TRUE(s.launched);
    EXPECT_TRUE(s.freeze);
    EXPECT_FALSE(s.down);
    RunFor(0.8);  // the flight
    EXPECT_TRUE(s.launched);
    // Flight has no end of its own here: the character is still launched after 0.8 seconds, and
    // only this contact brings it down.
    s.OnLandingContact(ground);
    EXPECT_FALSE(s.launched);
    EXPECT_TRUE(s.down);
    EXPECT_TRUE(s.freeze);
    EXPECT_EQ(s.gameObject().layer(), 2);  // out of the way of ray queries while lying
    RunFor(1.95);
    EXPECT_TRUE(s.down);
    RunFor(0.1);  // down duration over: the get-up clip plays
    // The down flag covers the get-up as well as the lying, so it cannot be used to tell the two
    // apart.
    EXPECT_TRUE(s.down);
    EXPECT_TRUE(s.freeze);
    RunFor(0.9);
    EXPECT_TRUE(s.freeze);
    RunFor(0.1);
    EXPECT_FALSE(s.down);
    EXPECT_FALSE(s.freeze);
    EXPECT_EQ(s.gameObject().layer(), 8);
}

TEST_F(KnockDown, LandsOnlyOnWhatIsNeitherAMonsterNorThePlayer) {
    Launch();
    RunFor(0.6);
    GameObject& monster = world.CreateObject("Other");
    monster.SetTag("Enemy");
    GameObject& hero = world.CreateObject("Hero");
    hero.SetTag("Player");
    // Both contacts come after the same flight time as the accepted one below, so only the tags
    // can explain the refusal.
    s.OnLandingContact(monster);
    s.OnLandingContact(hero);
    EXPECT_TRUE(s.launched);
    s.floorHitEffect = world.GetTemplate("CombatTestEffect");
    s.OnLandingContact(ground);
    EXPECT_FALSE(s.launched);
    EXPECT_EQ(world.ObjectsNamed("CombatTestEffect").size(), 1u);
}

TEST_F(KnockDown, TheLaunchUsesTheCarriersDownDuration) {
    s.BounceUp(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(s.downDuration, 1.0f);
    RunFor(0.6);
    s.OnLandingContact(ground);
    // One second down and one second getting up, with 0.05 to spare. With the usual two seconds
    // down it would still be frozen.
    RunFor(1.05 + 1.0);
    EXPECT_FALSE(s.freeze);
}

TEST_F(KnockDown, IsRefusedWhenLaunchedFrozenDeadOrWithoutTheClip) {
    Launch();
    // The 9 is a marker: an accepted launch would overwrite it with 2.
    s.downDuration = 9;
    Launch();
    EXPECT_FLOAT_EQ(s.downDuration, 9.0f);  // the second launch changed nothing

    StatusC& stunned = MakeCharacter(world, "Stunned", "Enemy");
    GiveLaunchClips(stunned);
    stunned.freeze = true;
    stunned.BounceUp(0.5f, 2.0f);
    EXPECT_FALSE(stunned.launched);

    StatusC& dead = MakeCharacter(world, "Dead", "Enemy");
    GiveLaunchClips(dead);
    dead.dead = true;
    dead.BounceUp(0.5f, 2.0f);
    EXPECT_FALSE(dead.launched);

    StatusC& plain = MakeCharacter(world, "Plain", "Enemy");
    plain.BounceUp(0.5f, 2.0f);
    EXPECT_FALSE(plain.launched);
    // A refused launch must not leave a freeze behind, since no landing would follow to lift it.
    EXPECT_FALSE(plain.freeze);
}

TEST_F(KnockDown, ALaunchThatInterruptsAGetUpLaunchesAgainAndEndsFree) {
    Launch();
    RunFor(0.6);
    s.OnLandingContact(ground);
    RunFor(1.0);
    ASSERT_TRUE(s.down);
    // What a launching carrier does to a character that is down.
    s.InterruptGetUp();
    EXPECT_EQ(s.gameObject().layer(), 8);
    Launch();
    EXPECT_TRUE(s.launched);
    EXPECT_TRUE(s.freeze);
    RunFor(0.6);
    s.OnLandingContact(ground);
    // Counted from the second landing: two seconds down, one getting up and a small margin.
    RunFor(2.0 + 1.0 + 0.1);
    EXPECT_FALSE(s.freeze);
    EXPECT_FALSE(s.down);
    EXPECT_EQ(s.gameObject().layer(), 8);
}

TEST_F(KnockDown, PlaysItsClipsOnTheirLayersOfTheModel) {
    GameObject& model = world.CreateObject("Model");
    model.transform().SetParent(&s.transform());
    auto& animation = model.AddComponent<Animation>();
    s.mainModel = &model;
    Launch();
    EXPECT_TRUE(animation.IsPlaying("Launched"));
    EXPECT_EQ(animation.state("Launched")->layer, 35);
    RunFor(0.6);
    s.OnLandingContact(ground);
    // Each phase has to stop the clip of the one before it, which is why both the old and the new
    // clip are checked.
    EXPECT_FALSE(animation.IsPlaying("Launched"));
    EXPECT_TRUE(animation.IsPlaying("Knockdown"));
    EXPECT_EQ(animation.state("Knockdown")->layer, 17);
    RunFor(2.05);
    EXPECT_FALSE(animation.IsPlaying("Knockdown"));
    EXPECT_TRUE(animation.IsPlaying("GetUp"));
    EXPECT_EQ(animation.state("GetUp")->layer, 10);
}

/// Notes the clips the state-machine animation was asked to play.
class MecanimProbeC : public Component {
public:
    void PlayAnim(std::string clip) { played.push_back(clip); }
    std::vector<std::string> played;
    // Registering the method under its name lets the status reach it without knowing this class.
    static void Describe(TypeBuilder<MecanimProbeC>& t) { t.Method("PlayAnim", &MecanimProbeC::PlayAnim); }
};

TEST_F(KnockDown, StunPlaysItsClipOverEverythingOrThroughTheStateMachine) {
    GameObject& model = world.CreateObject("Model");
    auto& animation = model.AddComponent<Animation>();
    s.mainModel = &model;
    s.stunAnimation = game::MakeClip("Dizzy", 1.0f);
    s.ApplyAbnormalStat(2, 1.0f);
    EXPECT_TRUE(animation.IsPlaying("Dizzy"));
    EXPECT_EQ(animation.state("Dizzy")->layer, 25);
    // The first stun must run out before the second is applied, so that the second takes hold and
    // plays its clip by the other route.
    RunFor(1.05);
    EXPECT_FALSE(animation.IsPlaying("Dizzy"));

    auto& mecanim = s.gameObject().AddComponent<MecanimProbeC>();
    s.useMecanim = true;
    s.ApplyAbnormalStat(2, 1.0f);
    // The name comes from the stun clip, and exactly one request may arrive.
    EXPECT_EQ(mecanim.played, (std::vector<std::string>{"Dizzy"}));
}

TEST_F(KnockDown, GetUpCanBeStartedAndStoppedByName) {
    ASSERT_TRUE(s.StartRoutine("GetUp", std::vector<Value>{1.0f}));
    EXPECT_TRUE(s.down);
    s.StopRoutine("GetUp");
    RunFor(3.0);
    // Starting the routine sets the flag at once. Stopping it does not undo that, so whoever stops
    // a get-up has to restore the character's state.
    EXPECT_TRUE(s.down);  // stopped: nothing got it up
}

}  // namespace
