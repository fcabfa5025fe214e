/*
 * Tests animation from the bottom up: sampling and loading of clips, the player that mixes them on
 * a rig, the state machine that picks states by parameters, and the two components that pose real
 * objects. Most clips hold bones at one fixed X angle, so a blend can be read off as a weighted
 * sum of angles. Time moves only when a test advances it: the player and the state machine are
 * stepped directly, while the components follow the world's frames and its timeScale.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLoadError.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace engine {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Tolerance for values summed up from many small float steps; checks on angles mostly use wider
// ones of their own.
constexpr float kEps = 1e-4f;

// Body at (0, 1, 0) carrying Head, ArmR (with Weapon) and ArmL; legs hang from the model.
/// A four-legged primitive character, its legs named as a humanoid's limbs (the horse adds a
/// saddle and a mane).
Rig Beast(bool saddled) {
    Rig rig;
    // Every part hangs straight from the model (parent -1) with no offset, because these rigs are
    // only asked whether the bones named by a clip exist.
    for (const char* part : {"Torso", "Head", "ArmR", "ArmL", "LegR", "LegL"}) rig.AddBone(part, -1, {});
    if (saddled)
        for (const char* part : {"Saddle", "Mane"}) rig.AddBone(part, -1, {});
    return rig;
}

/// The floating spirit: a body, a head and its halo.
Rig Spirit() {
    Rig rig;
    for (const char* part : {"Body", "Head", "Halo"}) rig.AddBone(part, -1, {});
    return rig;
}

Rig Humanoid() {
    Rig rig;
    // AddBone returns the index that its children pass as parent, so a parent has to be added
    // before them. The offsets are the rest pose, relative to the parent: Body rests at a height
    // of 1.
    int body = rig.AddBone("Body", -1, {{0, 1, 0}});
    rig.AddBone("Head", body, {{0, 0.6f, 0}});
    int arm = rig.AddBone("ArmR", body, {{0.4f, 0.3f, 0}});
    rig.AddBone("Weapon", arm, {{0, -0.5f, 0.2f}});
    rig.AddBone("ArmL", body, {{-0.4f, 0.3f, 0}});
    rig.AddBone("LegR", -1, {{0.15f, 0.5f, 0}});
    rig.AddBone("LegL", -1, {{-0.15f, 0.5f, 0}});
    return rig;
}

// The clip's name doubles as the file name used in error messages, since the text comes from the
// test and not from a file.
std::shared_ptr<const AnimationClip> Clip(const std::string& name, const std::string& text) {
    return std::make_shared<AnimationClip>(AnimationClip::FromJson(json::parse(text), name, name));
}

// A clip that holds the given bones turned about X by `degrees` for its whole length.
std::shared_ptr<const AnimationClip> Hold(const std::string& name, std::initializer_list<const char*> bones,
                                          float degrees, const char* wrap = "Loop", float length = 1.0f) {
    // One key at time 0 is held for the whole clip, so the angle does not depend on the moment of
    // sampling. The length must be given, because without it the clip would end at its last key,
    // which is 0.
    json tracks = json::array();
    for (const char* bone : bones) tracks.push_back({{"bone", bone}, {"rotation", {{0, {degrees, 0, 0}}}}});
    json j = {{"length", length}, {"wrapMode", wrap}, {"tracks", tracks}};
    return Clip(name, j.dump());
}

// Gives the sampled turn about X in degrees. The bone must exist in the rig: Find returns -1 for
// an unknown name, and that is no valid index here.
float TurnX(const PoseBlender& pose, const Rig& rig, const char* bone) {
    return glm::degrees(glm::pitch(pose.pose(rig.Find(bone)).rotation));
}

void StepFor(AnimationPlayer& player, float seconds, float dt = 0.01f) {
    // Rounding instead of truncating keeps the number of steps right when the division falls just
    // short of a whole number, as 0.38 / 0.01 may in floats.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) player.Advance(dt);
}

// --- Clips -----------------------------------------------------------------------------------

TEST(AnimationClipSampling, InterpolatesKeysLinearlyAndHoldsOutsideThem) {
    auto clip = Clip("Bob", R"({"tracks": [{"bone": "Body",
        "position": [[0.2, [0, 0, 0]], [0.6, [0, 0.4, 0]]]}]})");
    const auto& keys = clip->tracks[0].position;
    struct Case {
        float time, y;
    } cases[] = {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.3f, 0.1f}, {0.5f, 0.3f}, {0.6f, 0.4f}, {2.0f, 0.4f}};
    // At 0.3 the time is a quarter of the way from key 0.2 to key 0.6, which gives 0.25 * 0.4 =
    // 0.1. Before the first key and after the last one the nearest key's value holds.
    for (auto c : cases) EXPECT_NEAR(SampleOffset(keys, c.time).y, c.y, kEps) << c.time;
    // The text names no length, so it is taken from the last key.
    EXPECT_FLOAT_EQ(clip->length, 0.6f);
}

TEST(AnimationClipSampling, TurnsBetweenKeysByTheShorterArc) {
    auto clip = Clip("Turn", R"({"tracks": [{"bone": "Head",
        "rotation": [[0, [0, 170, 0]], [1, [0, -170, 0]]]}]})");
    glm::quat mid = SampleTurn(clip->tracks[0].rotation, 0.5f);
    // From 170 to -170 degrees the short way is 20 degrees through 180; plain averaging of the
    // numbers would give 0, facing the other way. The product with the inverse leaves just the
    // difference between the two turns, whose angle must vanish.
    EXPECT_NEAR(glm::angle(mid * glm::inverse(QuatFromEulerDegrees({0, 180, 0}))), 0.0f, 1e-3f);
}

TEST(AnimationClipSampling, WrapModesMapStateTimeIntoTheClip) {
    auto clip = Clip("One", R"({"length": 1, "tracks": []})");
    struct Case {
        WrapMode mode;
        float stateTime, local;
    } cases[] = {{WrapMode::Loop, 1.25f, 0.25f},     {WrapMode::Loop, 3.0f, 0.0f},
                 {WrapMode::PingPong, 1.25f, 0.75f}, {WrapMode::PingPong, 2.25f, 0.25f},
                 {WrapMode::Once, 1.25f, 1.0f},      {WrapMode::ClampForever, 7.0f, 1.0f}};
    // PingPong runs back on every second pass: 1.25 is a quarter into the way back, so 1 - 0.25 =
    // 0.75, and 2.25 is a quarter into the next way forward. Once and ClampForever both stay at
    // the end of the clip here.
    for (auto c : cases) EXPECT_NEAR(clip->LocalTime(c.stateTime, c.mode), c.local, kEps) << c.stateTime;
}

TEST(AnimationClipLoading, ReadsHeaderFieldsAndEulerRotations) {
    auto clip = Clip("Swing", R"({"length": 0.8, "wrapMode": "PingPong", "speed": 1.5,
        "layer": 15, "tracks": [{"bone": "ArmR", "rotation": [[0, [-90, 0, 0]]]}]})");
    EXPECT_EQ(clip->name, "Swing");
    EXPECT_FLOAT_EQ(clip->length, 0.8f);
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->speed, 1.5f);
    EXPECT_EQ(clip->layer, 15);
    // Rotations are written as Euler degrees and stored as quaternions, so the value is turned
    // back into a pitch in degrees before it is compared.
    EXPECT_NEAR(glm::degrees(glm::pitch(clip->tracks[0].rotation[0].value)), -90.0f, 1e-3f);
}

TEST(AnimationClipLoading, FaultsNameTheFileAndJsonPath) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"lenght": 1})", "Bad.json: /lenght: unknown field"},
        {R"({"wrapMode": "Forever"})", "Bad.json: /wrapMode: expected Once, Loop"},
        {R"({"tracks": [{"rotation": []}]})", "Bad.json: /tracks/0: missing \"bone\""},
        {R"({"tracks": [{"bone": "A", "position": [[0, [1, 2]]]}]})",
         "Bad.json: /tracks/0/position/0/1: expected [x, y, z]"},
        {R"({"tracks": [{"bone": "A", "scale": [[0.5, [1, 1, 1]], [0.5, [2, 2, 2]]]}]})",
         "Bad.json: /tracks/0/scale/1/0: key times must increase"},
        {R"({"tracks": [{"bone": "A"}, {"bone": "A"}]})", "/tracks/1/bone: second track"},
        {R"({"length": 0.5, "tracks": [{"bone": "A", "position": [[1, [0, 0, 0]]]}]})", "/length: a key lies after"},
        {R"([1, 2])", "Bad.json: /: expected an object"},
    };
    // Every text must be refused with a message that leads to the fault. In /tracks/0/position/0/1
    // the numbers mean the first track, its first position key, and the value in that key; index 0
    // of a key is its time. Parsing that succeeds is reported as a failure, since no exception
    // would otherwise go unnoticed.
    for (auto c : cases) {
        try {
            AnimationClip::FromJson(json::parse(c.text), "Bad", "Bad.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AnimationLoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// --- Rig ---------------------------------------------------------------------------------------

TEST(AnimationRig, FindsBonesByPathOrByPlainName) {
    Rig rig = Humanoid();
    EXPECT_EQ(rig.Find("Body/ArmR/Weapon"), rig.Find("Weapon"));
    EXPECT_GE(rig.Find("Weapon"), 0);
    EXPECT_EQ(rig.Find("ArmR/Weapon"), -1);  // a path must start at the model
    EXPECT_EQ(rig.Find("Tail"), -1);
    EXPECT_TRUE(rig.IsSelfOrBelow(rig.Find("Weapon"), rig.Find("Body")));
    // LegR hangs from the model itself and not from Body, so Body's subtree does not include it.
    EXPECT_FALSE(rig.IsSelfOrBelow(rig.Find("LegR"), rig.Find("Body")));
}

// --- Play, stop and wrap ---------------------------------------------------------------------

TEST(AnimationPlay, PlayStopsOnlyTheStatesOfItsLayerUnlessAskedToStopAll) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Run", {"LegR"}, 30));
    player.AddClip(Hold("Idle", {"LegR"}, 0));
    // Wave goes to layer 3 while Run and Idle share the default layer. Playing Idle therefore ends
    // Run but not Wave, and StopAll is needed to reach across layers.
    player.AddClip(Hold("Wave", {"ArmL"}, 90)).layer = 3;
    player.Play("Run");
    player.Play("Wave");
    player.Play("Idle");
    EXPECT_FALSE(player.IsPlaying("Run"));
    EXPECT_TRUE(player.IsPlaying("Wave"));
    player.Play("Run", PlayMode::StopAll);
    EXPECT_FALSE(player.IsPlaying("Wave"));
    EXPECT_FALSE(player.IsPlaying("Idle"));
    EXPECT_FALSE(player.Play("Missing"));
}

TEST(AnimationPlay, OnceClipStopsAndRewindsAtItsEndWhileClampForeverHolds) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Swing", {"ArmR"}, -90, "Once", 0.5f));
    player.AddClip(Hold("Die", {"Body"}, 80, "ClampForever", 0.5f)).layer = 1;
    player.Play("Swing");
    player.Play("Die");
    // 49 steps leave both clips just short of their end at 0.5 s, and two more carry them to 0.51
    // s. There Swing stops and its time returns to 0, while Die keeps playing and holds its last
    // pose of 80 degrees.
    StepFor(player, 0.49f);
    EXPECT_TRUE(player.IsPlaying("Swing"));
    StepFor(player, 0.02f);
    EXPECT_FALSE(player.IsPlaying("Swing"));
    EXPECT_FLOAT_EQ(player.state("Swing")->time, 0.0f);
    EXPECT_TRUE(player.IsPlaying("Die"));
    EXPECT_NEAR(TurnX(player.Sample(), player.rig(), "Body"), 80.0f, 1e-2f);
}

TEST(AnimationPlay, PlayingAPlayingClipKeepsItsTime) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Run", {"LegR"}, 30));
    player.Play("Run");
    StepFor(player, 0.3f);
    // Game code may call Play in every frame; a restart on each call would hold the clip at its
    // beginning.
    player.Play("Run");
    EXPECT_NEAR(player.state("Run")->time, 0.3f, kEps);
}

TEST(AnimationPlay, SpeedScalesStateTime) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Run", {"LegR"}, 30)).speed = 1.5f;
    player.Play("Run");
    StepFor(player, 0.4f);
    // 0.4 s at speed 1.5 moves the state's time by 0.6 s.
    EXPECT_NEAR(player.state("Run")->time, 0.6f, kEps);
}

TEST(AnimationPlay, BonesReturnToRestWhenTheirClipStopsAndOthersAreNeverDriven) {
    AnimationPlayer player(Humanoid());
    const Rig& rig = player.rig();
    player.AddClip(Clip("Bob", R"({"wrapMode": "Loop", "length": 1, "tracks": [
        {"bone": "Body", "position": [[0, [0, 0.25, 0]]]}]})"));
    player.Play("Bob");
    player.Advance(0.1f);
    // Position keys are offsets from the rest pose and not absolute places: the rest height of 1
    // plus 0.25 gives 1.25.
    EXPECT_NEAR(player.Sample().pose(rig.Find("Body")).position.y, 1.25f, kEps);
    player.Stop("Bob");
    EXPECT_NEAR(player.Sample().pose(rig.Find("Body")).position.y, 1.0f, kEps);
    // Body is still listed after its clip has stopped, so whoever applies the pose also writes the
    // rest value back. Only the position channel is marked, which leaves the bone's rotation and
    // scale to others.
    EXPECT_THAT(player.Sample().drivenBones(), ::testing::ElementsAre(rig.Find("Body")));
    EXPECT_EQ(player.Sample().channels(rig.Find("Body")), PoseBlender::kPosition);
}

// --- Cross-fade --------------------------------------------------------------------------------

TEST(AnimationCrossFade, WeightsMoveLinearlyOverTheFadeTime) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Idle", {"ArmR"}, 0));
    player.AddClip(Hold("Run", {"ArmR"}, 40));
    player.Play("Idle");
    player.CrossFade("Run", 0.2f);
    struct Step {
        float after, idle, run;
    } steps[] = {{0.05f, 0.75f, 0.25f}, {0.05f, 0.5f, 0.5f}, {0.05f, 0.25f, 0.75f}};
    for (auto s : steps) {
        // Each 0.05 s is a quarter of the 0.2 s fade, so both weights move by 0.25 in opposite
        // directions and keep a sum of 1.
        StepFor(player, s.after);
        EXPECT_NEAR(player.state("Idle")->weight, s.idle, kEps);
        EXPECT_NEAR(player.state("Run")->weight, s.run, kEps);
    }
    // With Run at 0.75 and Idle at 0.25 the arm stands at 0.75 * 40 + 0.25 * 0 = 30 degrees.
    EXPECT_NEAR(TurnX(player.Sample(), player.rig(), "ArmR"), 30.0f, 0.5f);
    StepFor(player, 0.05f);
    EXPECT_FALSE(player.IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(player.state("Run")->weight, 1.0f);
}

TEST(AnimationCrossFade, CallingItEveryFrameDoesNotSlowTheFade) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Idle", {"ArmR"}, 0));
    player.AddClip(Hold("Run", {"ArmR"}, 40));
    player.Play("Idle");
    for (int frame = 0; frame < 30; ++frame) {  // 0.3 s of 1/100 s frames
        // The target is named again in each frame, as a movement script would do. If every call
        // began a new fade from the current weights, the fade would drag on and Idle would still
        // be playing after 0.3 s.
        player.CrossFade("Run");
        player.Advance(0.01f);
    }
    EXPECT_FALSE(player.IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(player.state("Run")->weight, 1.0f);
    EXPECT_NEAR(player.state("Run")->time, 0.3f, kEps);  // not restarted by the repeated calls
}

TEST(AnimationCrossFade, FromNothingBlendsWithTheRestPose) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Raise", {"ArmR"}, 60));
    player.CrossFade("Raise", 0.4f);
    StepFor(player, 0.2f);
    // Half faded in with no other clip playing, Raise has weight 0.5 and the rest pose of 0
    // degrees fills the remainder: 0.5 * 60 = 30.
    EXPECT_NEAR(TurnX(player.Sample(), player.rig(), "ArmR"), 30.0f, 0.5f);
}

TEST(AnimationCrossFade, LeavesOtherLayersPlaying) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Idle", {"LegR"}, 0));
    player.AddClip(Hold("Run", {"LegR"}, 30));
    player.AddClip(Hold("Hurt", {"Body"}, 20)).layer = 5;
    player.Play("Hurt");
    player.Play("Idle");
    // A cross-fade fades out the other states of the target's own layer only, so Hurt on layer 5
    // keeps its full weight.
    player.CrossFade("Run", 0.2f);
    StepFor(player, 0.3f);
    EXPECT_TRUE(player.IsPlaying("Hurt"));
    EXPECT_FLOAT_EQ(player.state("Hurt")->weight, 1.0f);
}

// --- Layers and mixing transforms --------------------------------------------------------------

TEST(AnimationLayers, HigherLayerOverridesLowerOnlyForTheBonesItMoves) {
    AnimationPlayer player(Humanoid());
    const Rig& rig = player.rig();
    player.AddClip(Hold("Run", {"ArmR", "LegR"}, 30));
    player.AddClip(Hold("Swing", {"ArmR"}, -100)).layer = 15;
    player.Play("Run");
    player.Play("Swing");
    const PoseBlender& pose = player.Sample();
    EXPECT_NEAR(TurnX(pose, rig, "ArmR"), -100.0f, 1e-2f);
    // Swing has no track for the leg, so its higher layer claims nothing there and Run shows
    // through.
    EXPECT_NEAR(TurnX(pose, rig, "LegR"), 30.0f, 1e-2f);
}

TEST(AnimationLayers, PartlyWeightedHigherLayerLeavesTheRestToLowerLayers) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Run", {"ArmR"}, 20));
    player.AddClip(Hold("Swing", {"ArmR"}, 80)).layer = 2;
    player.Play("Run");
    player.CrossFade("Swing", 0.4f);
    StepFor(player, 0.1f);  // Swing at 0.25, Run keeps 0.75 (it is on another layer)
    // The higher layer takes its weight first and the lower one fills what is left: 0.25 * 80 +
    // 0.75 * 20 = 35 degrees.
    EXPECT_NEAR(TurnX(player.Sample(), player.rig(), "ArmR"), 35.0f, 0.5f);
}

TEST(AnimationLayers, LowerLayerShowsAgainWhenTheOverlayEnds) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Run", {"ArmR"}, 20));
    player.AddClip(Hold("JumpUp", {"ArmR"}, 90, "Once", 0.3f)).layer = 2;
    player.Play("Run");
    player.Play("JumpUp");
    StepFor(player, 0.2f);
    EXPECT_NEAR(TurnX(player.Sample(), player.rig(), "ArmR"), 90.0f, 1e-2f);
    // By 0.4 s JumpUp has passed its end at 0.3 s and stopped. Run was never stopped beneath it,
    // so the arm falls back to 20 degrees without another Play.
    StepFor(player, 0.2f);
    EXPECT_NEAR(TurnX(player.Sample(), player.rig(), "ArmR"), 20.0f, 1e-2f);
}

TEST(AnimationMixing, MixingTransformRestrictsAClipToABoneAndItsChildren) {
    AnimationPlayer player(Humanoid());
    const Rig& rig = player.rig();
    player.AddClip(Hold("Walk", {"ArmR", "Weapon", "LegR", "LegL"}, 25));
    AnimationState& slash = player.AddClip(Hold("Slash", {"ArmR", "Weapon", "LegR"}, -70));
    slash.layer = 1;
    // The weapon hangs from ArmR and is included with it. LegR has a track in Slash too, but lies
    // outside the chosen subtree and so keeps Walk's angle.
    ASSERT_TRUE(slash.AddMixingTransform("ArmR"));
    player.Play("Walk");
    player.Play("Slash");
    const PoseBlender& pose = player.Sample();
    EXPECT_NEAR(TurnX(pose, rig, "ArmR"), -70.0f, 1e-2f);
    EXPECT_NEAR(TurnX(pose, rig, "Weapon"), -70.0f, 1e-2f);
    EXPECT_NEAR(TurnX(pose, rig, "LegR"), 25.0f, 1e-2f);
    EXPECT_NEAR(TurnX(pose, rig, "LegL"), 25.0f, 1e-2f);
}

TEST(AnimationMixing, NonRecursiveMixingTransformLeavesChildrenToLowerLayers) {
    AnimationPlayer player(Humanoid());
    const Rig& rig = player.rig();
    player.AddClip(Hold("Walk", {"ArmR", "Weapon"}, 25));
    AnimationState& slash = player.AddClip(Hold("Slash", {"ArmR", "Weapon"}, -70));
    slash.layer = 1;
    // The false limits the choice to the arm itself: its child Weapon stays with Walk although
    // Slash has a track for it. Here the bone is given by its full path.
    slash.AddMixingTransform("Body/ArmR", false);
    // An unknown bone is refused and leaves the existing choice as it was.
    EXPECT_FALSE(slash.AddMixingTransform("Tail"));
    player.Play("Walk");
    player.Play("Slash");
    const PoseBlender& pose = player.Sample();
    EXPECT_NEAR(TurnX(pose, rig, "ArmR"), -70.0f, 1e-2f);
    EXPECT_NEAR(TurnX(pose, rig, "Weapon"), 25.0f, 1e-2f);
}

TEST(AnimationMixing, RemovingTheLastMixingTransformFreesTheWholeModel) {
    AnimationPlayer player(Humanoid());
    const Rig& rig = player.rig();
    AnimationState& slash = player.AddClip(Hold("Slash", {"ArmR", "LegR"}, -70));
    slash.AddMixingTransform("ArmR");
    player.Play("Slash");
    EXPECT_NEAR(TurnX(player.Sample(), rig, "LegR"), 0.0f, 1e-2f);
    // An empty list of mixing transforms means no restriction, not that no bone moves; removing
    // the last entry therefore lets Slash reach the leg again.
    slash.RemoveMixingBone(rig.Find("ArmR"));
    EXPECT_NEAR(TurnX(player.Sample(), rig, "LegR"), -70.0f, 1e-2f);
}

// --- Queue -------------------------------------------------------------------------------------

TEST(AnimationQueue, QueuedClipStartsWhenTheClipBeforeItEnds) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Attack1", {"ArmR"}, -60, "Once", 0.4f));
    player.AddClip(Hold("Attack2", {"ArmR"}, 60, "Once", 0.4f));
    player.Play("Attack1");
    AnimationState* next = player.PlayQueued("Attack2");
    ASSERT_NE(next, nullptr);
    // The waiting copy does not count as playing until its turn comes.
    EXPECT_FALSE(player.IsPlaying("Attack2"));
    StepFor(player, 0.38f);
    EXPECT_FALSE(player.IsPlaying("Attack2"));
    // 0.38 s is short of Attack1's end at 0.4 s and 0.42 s is past it, so the change happens
    // within these four steps without a gap between the clips.
    StepFor(player, 0.04f);
    EXPECT_FALSE(player.IsPlaying("Attack1"));
    EXPECT_TRUE(player.IsPlaying("Attack2"));
    EXPECT_NEAR(TurnX(player.Sample(), player.rig(), "ArmR"), 60.0f, 1e-2f);
    // The total is now 0.82 s, and two clips of 0.4 s played back to back have both ended.
    StepFor(player, 0.4f);
    EXPECT_FALSE(player.isPlaying());
}

TEST(AnimationQueue, QueuedClipsOnOneLayerPlayInTurnAndLoopsCountAfterOneLength) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Idle", {"ArmR"}, 0, "Loop", 0.5f));
    player.AddClip(Hold("A", {"ArmR"}, 10, "Once", 0.2f));
    player.AddClip(Hold("B", {"ArmR"}, 20, "Once", 0.2f));
    player.Play("Idle");
    player.PlayQueued("A");
    player.PlayQueued("B");
    // Idle never ends by itself, so its first full length of 0.5 s counts as its end. A then runs
    // from about 0.5 s to 0.7 s, and B follows: the checks fall at 0.45, 0.55 and 0.75 s.
    StepFor(player, 0.45f);
    EXPECT_TRUE(player.IsPlaying("Idle"));
    StepFor(player, 0.1f);  // Idle has looped once: A takes over
    EXPECT_TRUE(player.IsPlaying("A"));
    EXPECT_FALSE(player.IsPlaying("B"));
    StepFor(player, 0.2f);
    EXPECT_TRUE(player.IsPlaying("B"));
    EXPECT_FALSE(player.IsPlaying("A"));
}

TEST(AnimationQueue, PlayNowRestartsAClipThatIsAlreadyPlaying) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("Attack", {"ArmR"}, -60, "Once", 0.5f));
    player.Play("Attack");
    StepFor(player, 0.3f);
    // PlayNow starts a separate copy from 0 instead of leaving the running state alone as Play
    // would. state("Attack") still returns the original, while IsPlaying also counts the copy.
    AnimationState* copy = player.PlayQueued("Attack", QueueMode::PlayNow);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(player.state("Attack")->enabled);  // the copy stopped the original
    EXPECT_FLOAT_EQ(copy->time, 0.0f);
    // The original had 0.2 s left, so anything still playing 0.4 s later must be the copy; after
    // another 0.2 s it has passed its own 0.5 s as well.
    StepFor(player, 0.4f);
    EXPECT_TRUE(player.IsPlaying("Attack"));
    StepFor(player, 0.2f);
    EXPECT_FALSE(player.isPlaying());
}

TEST(AnimationQueue, StopDropsWaitingCopies) {
    AnimationPlayer player(Humanoid());
    player.AddClip(Hold("A", {"ArmR"}, 10, "Once", 0.2f));
    player.AddClip(Hold("B", {"ArmR"}, 20, "Once", 0.2f));
    player.Play("A");
    player.PlayQueued("B");
    player.Stop();
    // The half second would be enough for A and B to play one after the other, so a copy left in
    // the queue would have had time to start.
    StepFor(player, 0.5f);
    EXPECT_FALSE(player.isPlaying());
}

// --- Animator controller -----------------------------------------------------------------------

const char* kHeroAnimator = R"({
  "parameters": [
    {"name": "vertical", "type": "Float"}, {"name": "jump", "type": "Bool"},
    {"name": "weaponType", "type": "Int", "default": 0}, {"name": "riding", "type": "Trigger"}],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [{"name": "Idle"}, {"name": "Run", "speed": 2}, {"name": "Jump"},
                {"name": "Ride", "clip": "Sit"}, {"name": "Attack1"}, {"name": "Spear"},
                {"name": "Nothing", "clip": null}],
     "transitions": [
       {"from": "Idle", "to": "Run", "duration": 0.2,
        "conditions": [{"parameter": "vertical", "mode": "Greater", "threshold": 0.1}]},
       {"from": "Run", "to": "Idle", "duration": 0,
        "conditions": [{"parameter": "vertical", "mode": "Less", "threshold": 0.1}]},
       {"from": "Any State", "to": "Jump", "duration": 0,
        "conditions": [{"parameter": "jump", "mode": "If"}]},
       {"from": "Jump", "to": "Idle", "duration": 0,
        "conditions": [{"parameter": "jump", "mode": "IfNot"}]},
       {"from": "Any State", "to": "Ride", "duration": 0,
        "conditions": [{"parameter": "riding", "mode": "If"}]},
       {"from": "Idle", "to": "Spear", "duration": 0,
        "conditions": [{"parameter": "weaponType", "mode": "Equals", "threshold": 2}]},
       {"from": "Attack1", "to": "Idle", "exitTime": 1.0, "duration": 0}]},
    {"name": "Arms", "weight": 1, "mask": ["ArmR"], "defaultState": "Empty",
     "states": [{"name": "Empty", "clip": null}, {"name": "Wave"}]}]
})";

// Builds a state machine from kHeroAnimator, the Humanoid rig and a set of held clips. The clips
// turn their bones by clearly different angles, so the pose tells which state is showing. The
// machine gets its clips by name through Source, so clips_ has to be filled before the machine is
// made.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        clips_["Idle"] = Hold("Idle", {"LegR", "ArmR"}, 0);
        clips_["Run"] = Hold("Run", {"LegR", "ArmR"}, 40);
        clips_["Jump"] = Hold("Jump", {"LegR"}, -20);
        // The state Ride names the clip Sit, whereas states without a "clip" entry use their own
        // name. States with a null clip, such as Empty, need no entry here.
        clips_["Sit"] = Hold("Sit", {"LegR"}, 90);
        clips_["Attack1"] = Hold("Attack1", {"ArmR"}, -80, "Once", 0.5f);
        clips_["Spear"] = Hold("Spear", {"ArmR"}, 10);
        clips_["Wave"] = Hold("Wave", {"ArmR", "LegR"}, 120);
        controller_ = std::make_shared<AnimatorController>(
            AnimatorController::FromJson(json::parse(kHeroAnimator), "Hero", "Hero.json"));
        machine_ = std::make_unique<AnimatorStateMachine>(controller_, Humanoid(), Source());
    }

    AnimatorStateMachine::ClipSource Source() {
        // The returned function holds this and looks a name up at the moment it is called, so a
        // clip erased from clips_ is missing for any machine built afterwards. An unknown name
        // yields null.
        return [this](std::string_view name) -> std::shared_ptr<const AnimationClip> {
            auto it = clips_.find(std::string(name));
            return it == clips_.end() ? nullptr : it->second;
        };
    }

    void StepFor(float seconds, float dt = 0.01f) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) machine_->Advance(dt);
    }

    std::string_view Current(int layer = 0) const { return machine_->GetCurrentAnimatorStateInfo(layer).name; }

    float Turn(const char* bone) { return TurnX(machine_->Sample(), machine_->rig(), bone); }

    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<AnimatorController> controller_;
    std::unique_ptr<AnimatorStateMachine> machine_;
};

TEST_F(AnimatorTest, ParametersAreSetByNameAndType) {
    EXPECT_TRUE(machine_->SetFloat("vertical", 0.5f));
    EXPECT_TRUE(machine_->SetBool("jump", true));
    EXPECT_TRUE(machine_->SetInteger("weaponType", 3));
    EXPECT_TRUE(machine_->SetTrigger("riding"));
    EXPECT_FLOAT_EQ(machine_->GetFloat("vertical"), 0.5f);
    EXPECT_TRUE(machine_->GetBool("jump"));
    EXPECT_EQ(machine_->GetInteger("weaponType"), 3);
    EXPECT_FALSE(machine_->SetFloat("jump", 1.0f));  // a bool, not a float
    EXPECT_FALSE(machine_->SetBool("horizontal", true));
    EXPECT_FALSE(machine_->SetTrigger("vertical"));
    // The refused SetFloat on this name has left the bool as it was.
    EXPECT_TRUE(machine_->GetBool("jump"));
}

TEST_F(AnimatorTest, StartsInTheDefaultStateAndReportsItsClip) {
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Current(1), "Empty");
    EXPECT_EQ(machine_->layerCount(), 2);
    EXPECT_EQ(machine_->GetCurrentClipCount(0), 1);
    // Empty is a state like any other but has no clip, so a layer can rest in it and move nothing.
    EXPECT_EQ(machine_->GetCurrentClipCount(1), 0);
}

TEST_F(AnimatorTest, FloatConditionStartsATransitionThatBlendsOverItsDuration) {
    machine_->SetFloat("vertical", 0.05f);
    StepFor(0.1f);
    EXPECT_EQ(Current(), "Idle");
    machine_->SetFloat("vertical", 0.8f);
    // 0.8 is greater than the threshold of 0.1, and conditions are looked at during Advance, so
    // one step is needed before the transition shows.
    machine_->Advance(0.01f);
    EXPECT_TRUE(machine_->IsInTransition(0));
    StepFor(0.1f);
    EXPECT_NEAR(Turn("ArmR"), 20.0f, 1.0f);  // half-way from Idle (0) to Run (40)
    StepFor(0.11f);
    EXPECT_FALSE(machine_->IsInTransition(0));
    EXPECT_EQ(Current(), "Run");
    EXPECT_NEAR(Turn("ArmR"), 40.0f, 1e-2f);
    machine_->SetFloat("vertical", 0.0f);
    // The way back has a duration of 0 and is complete within a single step.
    machine_->Advance(0.01f);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, BoolConditionsFollowTheParameterAndAnyStateDoesNotReenterItself) {
    machine_->SetBool("jump", true);
    machine_->Advance(0.01f);
    EXPECT_EQ(Current(), "Jump");
    StepFor(0.3f);
    // The bool stays true throughout, so the transition from Any State would match again in every
    // step. A time of about 0.3 shows that Jump was entered once and has run on since.
    EXPECT_NEAR(machine_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 0.011f);
    machine_->SetBool("jump", false);
    machine_->Advance(0.01f);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    machine_->SetTrigger("riding");
    machine_->Advance(0.01f);
    EXPECT_EQ(Current(), "Ride");
    EXPECT_NEAR(Turn("LegR"), 90.0f, 1e-2f);
    machine_->Play("Idle");
    // A trigger that was still set would match the transition from Any State in this step and lead
    // straight back to Ride.
    machine_->Advance(0.01f);
    EXPECT_EQ(Current(), "Idle");  // the trigger was used up
}

TEST_F(AnimatorTest, IntegerConditionComparesForEquality) {
    machine_->SetInteger("weaponType", 1);
    machine_->Advance(0.01f);
    EXPECT_EQ(Current(), "Idle");
    machine_->SetInteger("weaponType", 2);
    machine_->Advance(0.01f);
    EXPECT_EQ(Current(), "Spear");
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsBeginningAndExitTimeLeavesIt) {
    ASSERT_TRUE(machine_->Play("Attack1"));
    StepFor(0.3f);
    // Unlike the Play of AnimationPlayer, this one restarts a state that is already current. The
    // clip of 0.5 s is then still running after 0.45 s.
    machine_->Play("Attack1");
    EXPECT_FLOAT_EQ(machine_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    StepFor(0.45f);
    EXPECT_EQ(Current(), "Attack1");
    EXPECT_NEAR(Turn("ArmR"), -80.0f, 1e-2f);
    // The exit time of 1.0 means one whole pass of the clip. At 0.55 s that point is passed, and
    // the state leaves without needing a parameter.
    StepFor(0.1f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(machine_->Play("Fly"));
}

TEST_F(AnimatorTest, StateInfoLengthFollowsTheStateSpeed) {
    // The parameter is raised so that the transition from Run to Idle, which fires below 0.1, does
    // not end the state at once.
    machine_->SetFloat("vertical", 1.0f);
    machine_->Play("Run");
    StepFor(0.25f);
    AnimatorStateInfo info = machine_->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_FLOAT_EQ(info.speed, 2.0f);
    // A clip of 1 s played at speed 2 lasts 0.5 s, so 0.25 s of game time is half a pass.
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
    EXPECT_TRUE(info.loop);
}

TEST_F(AnimatorTest, MaskedUpperLayerOverridesOnlyItsBones) {
    machine_->SetFloat("vertical", 1.0f);
    machine_->Play("Run");
    ASSERT_TRUE(machine_->Play("Wave", 1));
    machine_->Advance(0.01f);
    EXPECT_NEAR(Turn("ArmR"), 120.0f, 1e-2f);
    // Wave turns the leg as well, but the layer's mask names only ArmR, so the leg keeps Run's 40
    // degrees.
    EXPECT_NEAR(Turn("LegR"), 40.0f, 1e-2f);
    // States belong to a layer: Wave exists on layer 1 and is unknown on layer 0.
    EXPECT_FALSE(machine_->Play("Wave", 0));
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoAStateOverSeconds) {
    machine_->SetFloat("vertical", 1.0f);
    ASSERT_TRUE(machine_->CrossFade("Run", 0.4f));
    StepFor(0.2f);
    // After half of the 0.4 s the arm is midway between Idle's 0 and Run's 40 degrees.
    EXPECT_NEAR(Turn("ArmR"), 20.0f, 1.0f);
    StepFor(0.21f);
    EXPECT_EQ(Current(), "Run");
}

TEST_F(AnimatorTest, MissingClipNamesTheControllerLayerAndState) {
    // The fixture's own machine is already built and is not used here. The second one asks the
    // same source, which now has no Sit, and must fail while it is constructed rather than when
    // Ride is first entered.
    clips_.erase("Sit");
    try {
        AnimatorStateMachine broken(controller_, Humanoid(), Source());
        ADD_FAILURE() << "built without the Sit clip";
    } catch (const AnimationLoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Hero: layer \"Base\", state \"Ride\": no clip \"Sit\""));
    }
}

TEST(AnimatorControllerLoading, FaultsNameTheFileAndJsonPath) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"parameters": []})", "A.json: /: missing \"layers\""},
        {R"({"layers": [{"name": "B", "states": [{"name": "I"}], "transitions": [
            {"from": "I", "to": "R", "exitTime": 1}]}]})",
         "A.json: /layers/0/transitions/0/to: no state \"R\""},
        {R"({"parameters": [{"name": "j", "type": "Bool"}], "layers": [{"name": "B",
            "states": [{"name": "I"}], "transitions": [{"from": "I", "to": "I",
            "conditions": [{"parameter": "j", "mode": "Greater", "threshold": 1}]}]}]})",
         "/layers/0/transitions/0/conditions/0/mode: mode does not fit"},
        {R"({"layers": [{"name": "B", "states": [{"name": "I"}], "transitions": [
            {"from": "I", "to": "I"}]}]})",
         "/layers/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({"parameters": [{"name": "f", "type": "Float"}], "layers": [{"name": "B",
            "states": [{"name": "I"}], "transitions": [{"from": "I", "to": "I",
            "conditions": [{"parameter": "f", "mode": "Less"}]}]}]})",
         "/layers/0/transitions/0/conditions/0: missing \"threshold\""},
        {R"({"parameters": [{"name": "t", "type": "Trig"}], "layers": []})",
         "/parameters/0/type: expected Float, Int, Bool or Trigger"},
        {R"({"layers": [{"name": "B", "states": [{"name": "I"}, {"name": "I"}]}]})",
         "/layers/0/states/1/name: second state named \"I\""},
        {R"({"layers": [{"name": "B", "defaultState": "X", "states": [{"name": "I"}]}]})",
         "/layers/0/defaultState: no such state"},
    };
    // Each text is valid JSON with one fault in its meaning, such as a Bool compared by Greater or
    // a transition that nothing could start. The message must name the place by its path, where
    // /layers/0/transitions/0 is the first transition of the first layer.
    for (auto c : cases) {
        try {
            AnimatorController::FromJson(json::parse(c.text), "A", "A.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AnimationLoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// --- Components on the object model ------------------------------------------------------------

using testing_support::TestWorld;

// A primitive character as the demo builds them: Body (Head, ArmR with Weapon, ArmL), legs.
GameObject& BuildCharacter(World& world, const std::string& name = "Hero") {
    // Builds the tree that Humanoid describes as a rig, with the same names and rest offsets, so
    // the angles expected from the player hold here too. The objects belong to the world, and the
    // root is returned.
    GameObject& root = world.CreateObject(name);
    auto part = [&](const char* n, Transform& parent, vec3 at) -> GameObject& {
        GameObject& o = world.CreateObject(n);
        // The part is attached first and then placed in its parent's space, so the given position
        // is an offset from the parent and not a place in the world.
        o.transform().SetParent(&parent, false);
        o.transform().SetLocalPosition(at);
        return o;
    };
    GameObject& body = part("Body", root.transform(), {0, 1, 0});
    part("Head", body.transform(), {0, 0.6f, 0});
    GameObject& arm = part("ArmR", body.transform(), {0.4f, 0.3f, 0});
    part("Weapon", arm.transform(), {0, -0.5f, 0.2f});
    part("ArmL", body.transform(), {-0.4f, 0.3f, 0});
    part("LegR", root.transform(), {0.15f, 0.5f, 0});
    part("LegL", root.transform(), {-0.15f, 0.5f, 0});
    return root;
}

float PartTurnX(GameObject& model, const char* path) {
    // The path starts below the model's root and must lead to an existing part, because the result
    // of Find is used without a check.
    return glm::degrees(glm::pitch(model.transform().Find(path)->localRotation()));
}

TestWorld ContentWorld() {
    // This world reads its assets from the game's content folder; the other tests add the few
    // clips they need by hand.
    return TestWorld(testing_support::TestOptions(ARPG_CONTENT_DIR));
}

TEST(AnimationComponent, PosesThePartsEachFrameInGameTime) {
    TestWorld world;
    world.assets().Add<AnimationClip>("Raise", Hold("Raise", {"ArmR"}, 60));
    GameObject& hero = BuildCharacter(world);
    auto& animation = hero.AddComponent<Animation>();
    ASSERT_TRUE(animation.CrossFade("Raise", 0.4f));
    world.Run(12);  // 0.2 s: half faded in
    EXPECT_NEAR(PartTurnX(hero, "Body/ArmR"), 30.0f, 0.5f);
    world.time().timeScale = 0.0f;
    // With timeScale at 0 thirty frames pass without any game time, so the fade stays half-way.
    // The next thirty add 0.5 s, more than the 0.2 s still missing.
    world.Run(30);
    EXPECT_NEAR(PartTurnX(hero, "Body/ArmR"), 30.0f, 0.5f);
    world.time().timeScale = 1.0f;
    world.Run(30);
    EXPECT_NEAR(PartTurnX(hero, "Body/ArmR"), 60.0f, 1e-2f);
    // The clip has only a rotation track, so the arm's rest position must not be overwritten.
    EXPECT_EQ(hero.transform().Find("Body/ArmR")->localPosition(), vec3(0.4f, 0.3f, 0));
}

TEST(AnimationComponent, PlaysItsDefaultClipAtStartAndFindsOtherClipsByName) {
    TestWorld world;
    auto idle = Hold("Idle", {"LegR"}, 10);
    world.assets().Add<AnimationClip>("Idle", idle);
    world.assets().Add<AnimationClip>("Swing", Hold("Swing", {"ArmR"}, -90, "Once", 0.5f));
    GameObject& hero = BuildCharacter(world);
    auto& animation = hero.AddComponent<Animation>();
    animation.clip = Asset<AnimationClip>(idle, "Idle");
    world.Run(1);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    EXPECT_NEAR(PartTurnX(hero, "LegR"), 10.0f, 1e-2f);
    // Swing was never handed to the component; asking for its state by name is enough to fetch the
    // clip from the world's assets.
    ASSERT_NE(animation.state("Swing"), nullptr);
    // On a layer of its own Swing can play over Idle; on the same layer Play would have stopped
    // Idle.
    animation.state("Swing")->layer = 15;
    EXPECT_FLOAT_EQ(animation.state("Swing")->length(), 0.5f);
    EXPECT_TRUE(animation.Play("Swing"));
    world.Run(1);
    EXPECT_NEAR(PartTurnX(hero, "Body/ArmR"), -90.0f, 1e-2f);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    // 41 frames make about 0.68 s, past Swing's 0.5 s. Idle moves only the leg, so nothing holds
    // the arm and it goes back to its rest turn.
    world.Run(40);
    EXPECT_FALSE(animation.IsPlaying("Swing"));
    EXPECT_NEAR(PartTurnX(hero, "Body/ArmR"), 0.0f, 1e-2f);
}

TEST(AnimationComponent, ReportsMissingClipsAndBonesOnce) {
    TestWorld world;
    world.assets().Add<AnimationClip>("Wag", Hold("Wag", {"Tail", "ArmR"}, 30));
    GameObject& hero = BuildCharacter(world);
    auto& animation = hero.AddComponent<Animation>();
    EXPECT_FALSE(animation.Play("Fly"));
    EXPECT_FALSE(animation.CrossFade("Fly"));
    // Play and CrossFade both asked for the missing clip, yet the log has one line. Game code may
    // ask in every frame, and a line each time would flood the log.
    EXPECT_EQ(world.log().Count("\"Hero\" cannot play \"Fly\""), 1u);
    EXPECT_TRUE(animation.Play("Wag"));
    animation.Play("Wag");
    world.Run(2);
    EXPECT_EQ(world.log().Count("clip \"Wag\" moves bones the model does not have: \"Tail\""), 1u);
    // A bone that the model lacks costs only that track: the arm in the same clip still moves.
    EXPECT_NEAR(PartTurnX(hero, "Body/ArmR"), 30.0f, 1e-2f);
}

TEST(AnimationComponent, MixingTransformTakesAPartOfTheModel) {
    TestWorld world;
    world.assets().Add<AnimationClip>("Walk", Hold("Walk", {"ArmR", "LegR"}, 20));
    world.assets().Add<AnimationClip>("Slash", Hold("Slash", {"ArmR", "LegR"}, -80));
    GameObject& hero = BuildCharacter(world);
    auto& animation = hero.AddComponent<Animation>();
    ASSERT_TRUE(animation.AddMixingTransform("Slash", *hero.transform().Find("Body/ArmR")));
    // A transform from outside the model cannot name one of its bones, so the call returns false.
    EXPECT_FALSE(animation.AddMixingTransform("Slash", world.CreateObject("Elsewhere").transform()));
    animation.state("Slash")->layer = 1;
    animation.Play("Walk");
    animation.Play("Slash");
    world.Run(1);
    EXPECT_NEAR(PartTurnX(hero, "Body/ArmR"), -80.0f, 1e-2f);
    EXPECT_NEAR(PartTurnX(hero, "LegR"), 20.0f, 1e-2f);
}

TEST(AnimationComponent, SpawnedCopyAnimatesItsOwnParts) {
    TestWorld world;
    world.assets().Add<AnimationClip>("Raise", Hold("Raise", {"ArmR"}, 45));
    GameObject& original = BuildCharacter(world);
    original.AddComponent<Animation>().Play("Raise");
    world.Run(1);
    // The original is already playing when it is copied, so its parts are bound by then. If the
    // copy kept those bindings, its Raise would turn the original's arm and leave its own at rest.
    GameObject* copy = world.Instantiate(Prefab(&original, "Hero"), vec3(5, 0, 0), quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    original.GetComponent<Animation>()->Stop();
    copy->GetComponent<Animation>()->Play("Raise");
    world.Run(1);
    EXPECT_NEAR(PartTurnX(original, "Body/ArmR"), 0.0f, 1e-2f);
    EXPECT_NEAR(PartTurnX(*copy, "Body/ArmR"), 45.0f, 1e-2f);
}

TEST(AnimationComponent, KeepsPlayingWhenAnAnimatedPartIsDestroyed) {
    TestWorld world;
    world.assets().Add<AnimationClip>("Run", Hold("Run", {"ArmR", "LegR"}, 30));
    GameObject& hero = BuildCharacter(world);
    hero.AddComponent<Animation>().Play("Run");
    world.Run(1);
    world.Destroy(&hero.transform().Find("Body/ArmR")->gameObject());
    // The frames after the destruction must neither touch the lost arm nor stop the clip; the leg
    // keeps its 30 degrees.
    world.Run(2);
    EXPECT_NEAR(PartTurnX(hero, "LegR"), 30.0f, 1e-2f);
}

TEST(AnimationComponent, LoadsFromSceneDataWithContentClips) {
    TestWorld world = ContentWorld();
    const testing_support::TempFolder folder("arpg-anim");
    const auto scene = folder / "AnimationScene.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(scene) << R"({ "objects": [ { "name": "Hero",
        "components": [ { "type": "Animation", "clip": { "asset": "Run" },
                          "clips": [ { "asset": "Attack1" } ] } ],
        "children": [ { "name": "Body", "position": [0, 1, 0],
                        "children": [ { "name": "ArmR", "position": [0.4, 0.3, 0] } ] },
                      { "name": "LegR" } ] } ] })";
    ASSERT_TRUE(world.LoadSceneNow(scene.string()).ok());
    world.Run(9);  // 0.15 s into the run
    GameObject* hero = world.Find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* animation = hero->GetComponent<Animation>();
    EXPECT_TRUE(animation->IsPlaying("Run"));
    EXPECT_LT(PartTurnX(*hero, "LegR"), -1.0f);                           // swinging
    EXPECT_GT(hero->transform().Find("Body")->localPosition().y, 1.01f);  // bobbing up
    // Attack1 comes from the "clips" list in the scene data and is available without having been
    // played.
    EXPECT_NE(animation->state("Attack1"), nullptr);
}

TEST(AnimatorComponent, DrivesStatesFromParametersAndPosesTheModel) {
    TestWorld world = ContentWorld();
    std::string error;
    auto controller = world.assets().Load<AnimatorController>("Monster", error);
    ASSERT_TRUE(controller) << error;
    GameObject& goblin = BuildCharacter(world, "Goblin");
    auto& animator = goblin.AddComponent<Animator>();
    animator.controller = Asset<AnimatorController>(controller, "Monster");
    world.Run(1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The parameter is set by a message with the method's name, so a sender needs no reference to
    // the Animator's type. It stays true to the end of the test.
    goblin.SendMessage("SetBool", std::string("run"), true);
    world.Run(30);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_GT(goblin.transform().Find("Body")->localPosition().y, 1.0f - 1e-4f);
    animator.Play("Attack1");
    world.Run(1);
    EXPECT_LT(PartTurnX(goblin, "Body/ArmR"), -1.0f);  // winding up
    EXPECT_EQ(animator.GetCurrentClipCount(0), 1);
    world.RunFor(0.5);
    EXPECT_TRUE(animator.IsInTransition(0));  // the swing is over: on its way to Idle
    // From Idle the animator goes on to Run because run is still true; the attack did not clear
    // it.
    world.RunFor(0.4);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));  // and on to Run
    // Unknown parameters and states are logged with the controller's name and change nothing; none
    // of these calls may throw.
    animator.SetBool("nope", true);
    animator.SetFloat("nope", 1.0f);
    animator.Play("Fly");
    EXPECT_TRUE(world.log().Contains("animator \"Monster\" has no Bool parameter \"nope\""));
    EXPECT_TRUE(world.log().Contains("animator \"Monster\" has no state \"Fly\""));
}

TEST(AnimatorComponent, WithoutAControllerWarnsOnceAndDoesNothing) {
    TestWorld world;
    GameObject& goblin = BuildCharacter(world, "Goblin");
    auto& animator = goblin.AddComponent<Animator>();
    animator.SetBool("run", true);
    animator.Play("Run");
    world.Run(3);
    // Two calls and three frames all met the missing controller, and together they leave a single
    // line in the log.
    EXPECT_EQ(world.log().Count("\"Goblin\": Animator has no controller"), 1u);
    EXPECT_EQ(animator.layerCount(), 0);
    EXPECT_EQ(animator.GetCurrentClipCount(0), 0);
}

TEST(AnimatorComponent, ReportsAStateWhoseClipIsMissing) {
    TestWorld world;
    auto controller = std::make_shared<AnimatorController>(AnimatorController::FromJson(
        json::parse(R"({"layers": [{"name": "Base", "states": [{"name": "Ghost"}]}]})"), "Haunt", "Haunt.json"));
    GameObject& goblin = BuildCharacter(world, "Goblin");
    auto& animator = goblin.AddComponent<Animator>();
    animator.controller = Asset<AnimatorController>(controller, "Haunt");
    // The state machine refuses to be built without the clip. The component must turn that into
    // one log line and not try and report again in the second frame.
    world.Run(2);
    EXPECT_EQ(world.log().Count("state \"Ghost\": no clip \"Ghost\""), 1u);
}

TEST(DemoContent, EveryClipAndAnimatorLoadsAndFitsThePrimitiveCharacters) {
    TestWorld world = ContentWorld();
    const std::vector<Rig> characters = {Humanoid(), Beast(true), Beast(false), Spirit()};
    auto fitsACharacter = [&](const std::shared_ptr<const AnimationClip>& clip) {
        // A clip fits when at least one of the characters has all the bones it names; a clip for
        // the halo need not suit the horse.
        return std::any_of(characters.begin(), characters.end(),
                           [&](const Rig& rig) { return ClipBinding(clip, rig).missingBones().empty(); });
    };
    auto names = [](const char* folder) {
        std::vector<std::string> out;
        // The file name without its extension is the name under which the asset is loaded, so new
        // content in these folders is covered without a change here.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ARPG_CONTENT_DIR) / folder))
            if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
        return out;
    };
    for (const std::string& name : names("clips")) {
        std::string error;
        auto clip = world.assets().Load<AnimationClip>(name, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_TRUE(fitsACharacter(clip)) << name;
        EXPECT_GT(clip->length, 0.0f) << name;
    }
    for (const std::string& name : names("animators")) {
        std::string error;
        auto controller = world.assets().Load<AnimatorController>(name, error);
        ASSERT_TRUE(controller) << error;
        // A clip that cannot be loaded comes back as null, and building the machine then throws
        // with the controller, layer and state in the message. That ends the test as failed, so
        // the error text collected here is not needed.
        AnimatorStateMachine machine(controller, Humanoid(), [&](std::string_view clip) {
            std::string ignored;
            return world.assets().Load<AnimationClip>(clip, ignored);
        });
        EXPECT_GE(machine.layerCount(), 1) << name;
    }
}

}  // namespace
}  // namespace engine
