// The script runner's checking tools: keep-going reports, waiting for a condition, stored values,
// path forms (indices, object paths, roots, coordinates, enabled), values in their written form,
// GUI controls by picture and rectangle, and the animation state.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiSteps.h"
#include "engine/script/ScriptRunner.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The values leave a gap, so number and position differ: Angry is the second entry but has the
// value 3, and a check by number has to use 3.
enum class Mood { Calm = 0, Angry = 3 };

// The Mood argument only selects this overload and its value is ignored. The table is static
// because the returned span points into it and has to outlive the call.
std::span<const EnumEntry> DescribeEnum(Mood) {
    static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Angry", 3}};
    return entries;
}

// Carries one integer, one vector, one enum and one object reference, so the script paths below
// meet each of these kinds of field.
class ProbeC : public Component {
public:
    int hp = 100;
    vec3 aim{1, 2, 3};
    Mood mood = Mood::Angry;
    ObjectRef friendRef;
    void Update() override {
        // The loss happens on exactly one frame, so the first probe reads 100 before frame 30 and
        // 80 from then on. The waiting tests count on that frame number.
        if (world().time().frameCount == 30) hp -= 20;
    }
    static void Describe(TypeBuilder<ProbeC>& t) {
        t.Field("hp", &ProbeC::hp)
            .Field("aim", &ProbeC::aim)
            .Field("mood", &ProbeC::mood)
            .Field("friend", &ProbeC::friendRef);
    }
};

class ScriptTools : public ::testing::Test {
protected:
    // Builds three objects that share the name "Probe" with hp 100, 101 and 102, so the number a
    // path returns tells which of them it reached. Fire is a child of Camp, for the nested paths.
    ScriptTools() {
        world.registry().Register<ProbeC>();
        for (int i = 0; i < 3; ++i) {
            GameObject& o = world.CreateObject("Probe");
            probes[i] = &o.AddComponent<ProbeC>();
            probes[i]->hp = 100 + i;
        }
        GameObject& parent = world.CreateObject("Camp");
        world.CreateObject("Fire").transform().SetParent(&parent.transform());
        // Only the first probe refers to Camp. A path that says "Probe" without an index reaches
        // this one.
        probes[0]->friendRef = &parent;
    }
    // Sets the keep-going flag on each call, because the runner lives as long as the fixture and
    // would otherwise keep the flag of an earlier Play.
    ScriptOutcome Play(const char* steps, bool keepGoing = false) {
        runner.SetKeepGoing(keepGoing);
        return runner.RunSteps(world, Json::parse(steps), dir);
    }

    // Shared by all Play calls of one test: frame count, field values and time scale carry over
    // from one script to the next.
    TestWorld world;
    ScriptRunner runner;
    ProbeC* probes[3] = {};
    // Handed to the runner as the script's folder. A test that needs files beside its script
    // changes it before calling Play.
    std::filesystem::path dir = ".";
};

// The first probe has hp 100, so step 1 fails, step 2 passes, and step 3 finds 3 probes instead of
// 9. That gives two failures and one passed step, and a single message has to name both failed
// steps.
TEST_F(ScriptTools, KeepGoingReportsEveryFailureAndTheCounts) {
    const ScriptOutcome r = Play(R"([
        { "expect": "Probe.ProbeC.hp", "value": 1 },
        { "expect": "Probe.ProbeC.hp", "value": 100 },
        { "expectCount": "Probe", "value": 9 } ])",
                                 true);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(r.steps, 1);
    EXPECT_NE(r.message.find("step 1 "), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("step 3 "), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("expected == 9, found 3"), std::string::npos) << r.message;
    EXPECT_TRUE(r.message.ends_with("1 passed, 2 failed")) << r.message;

    // Both steps would fail, so a count of 1 shows that the second was not tried.
    const ScriptOutcome stopping = Play(R"([ { "expect": "Probe.ProbeC.hp", "value": 1 },
                                             { "expect": "Probe.ProbeC.hp", "value": 2 } ])");
    EXPECT_EQ(stopping.failed, 1) << "without keep-going the first failure ends the run";
}

// From frame 0 the first wait runs until the probe drops to 80 on frame 30. The second wraps
// another check as its condition, which already holds.
TEST_F(ScriptTools, WaitUntilPassesOnTheFirstFrameItHoldsAndTimesOut) {
    EXPECT_TRUE(Play(R"([ { "waitUntil": "Probe.ProbeC.hp", "op": "<", "value": 100, "timeout": 2 } ])").passed);
    EXPECT_EQ(world.time().frameCount, 30) << "the frame the probe lost health";
    EXPECT_TRUE(Play(R"([ { "waitUntil": { "expectCount": "Probe", "value": 3 } } ])").passed);

    // At 60 frames a second the 0.5 s limit is 30 frames. Starting from frame 30 that ends on 60,
    // which also shows that the wait before it, true at once, used up no frames.
    const ScriptOutcome late = Play(R"([ { "waitUntil": "Probe.ProbeC.hp", "value": 5, "timeout": 0.5 } ])");
    EXPECT_FALSE(late.passed);
    EXPECT_NE(late.message.find("not within 0.5 s: expected == 5, found 80"), std::string::npos) << late.message;
    EXPECT_EQ(world.time().frameCount, 60);
}

// Stores 100, lets 60 frames pass so that the hit on frame 30 lands, and expects 100 - 20 = 80.
// The stored value can also be written: it turns the second probe's 101 into 100. Only the last
// step, which asks for a name never stored, may fail.
TEST_F(ScriptTools, StoredValuesMakeChecksRelative) {
    const ScriptOutcome r = Play(R"([
        { "store": "Probe.ProbeC.hp", "as": "before" },
        { "wait": 1 },
        { "expect": "Probe.ProbeC.hp", "value": { "stored": "before", "plus": -20 } },
        { "set": "Probe[1].ProbeC.hp", "value": { "stored": "before" } },
        { "expect": "Probe[1].ProbeC.hp", "value": 100 },
        { "expect": "Probe.ProbeC.hp", "value": { "stored": "nothing" } } ])",
                                 true);
    EXPECT_EQ(r.failed, 1) << r.message;
    EXPECT_NE(r.message.find("nothing stored as \"nothing\""), std::string::npos) << r.message;
}

// Indices count from 0, so Probe[2] is the one with 102. Setting aim.z alone turns 1, 2, 3 into 1,
// 2, 7, which shows that the other coordinates are kept.
TEST_F(ScriptTools, PathsReachIndexedAndNestedObjectsRootsCoordinatesAndEnabled) {
    const ScriptOutcome r = Play(R"([
        { "expect": "Probe[2].ProbeC.hp", "value": 102 },
        { "expect": "Camp/Fire.GameObject.name", "value": "Fire" },
        { "expect": "Probe.ProbeC.aim.y", "value": 2 },
        { "set": "Probe.ProbeC.aim.z", "value": 7 },
        { "expect": "Probe.ProbeC.aim", "value": [1, 2, 7] },
        { "expect": "Probe.ProbeC.enabled", "value": true },
        { "set": "Probe[1].ProbeC.enabled", "value": false },
        { "expect": "Time.timeScale", "value": 1 },
        { "set": "Time.timeScale", "value": 0 },
        { "expect": "Time.timeScale", "value": 0 } ])",
                                 true);
    EXPECT_TRUE(r.passed) << r.message;
    // Read from C++ as well, so a script that only agreed with itself would not pass.
    EXPECT_FALSE(probes[1]->enabled());
    EXPECT_EQ(probes[0]->aim.z, 7.0f);
    EXPECT_EQ(world.time().timeScale, 0.0f);

    // Each step breaks a different rule: an index beyond the three probes, a write to a read-only
    // value, and a coordinate that a vector lacks. Keep-going lets all three be counted.
    const ScriptOutcome bad = Play(R"([ { "expect": "Probe[9].ProbeC.hp", "value": 0 },
                                        { "set": "Time.frameCount", "value": 3 },
                                        { "expect": "Probe.ProbeC.aim.q", "value": 0 } ])",
                                   true);
    EXPECT_EQ(bad.failed, 3) << bad.message;
    EXPECT_NE(bad.message.find("Time.frameCount is read only"), std::string::npos) << bad.message;
}

// The reference matches both as an object with a name and as a bare name. It is set by the path
// Camp/Fire, yet the check afterwards passes with Fire alone.
TEST_F(ScriptTools, EnumsMatchByNameOrNumberAndReferencesInTheirWrittenForm) {
    const ScriptOutcome r = Play(R"([
        { "expect": "Probe.ProbeC.mood", "value": "Angry" },
        { "expect": "Probe.ProbeC.mood", "value": 3 },
        { "expect": "Probe.ProbeC.mood", "op": "!=", "value": 0 },
        { "expect": "Probe.ProbeC.friend", "value": { "object": "Camp" } },
        { "expect": "Probe.ProbeC.friend", "value": "Camp" },
        { "set": "Probe.ProbeC.friend", "value": { "object": "Camp/Fire" } },
        { "expect": "Probe.ProbeC.friend", "value": { "object": "Fire" } } ])",
                                 true);
    EXPECT_TRUE(r.passed) << r.message;
}

TEST_F(ScriptTools, SpawnTakesATemplatePathBesideTheScriptAndAnObjectPath) {
    // Has to be set before Play, which passes it on as the folder that "extra/Crate.json" is
    // relative to.
    dir = std::filesystem::path(::testing::TempDir()) / "script-tools-spawn";
    std::filesystem::create_directories(dir / "extra");
    // The unnamed stream closes at the end of this statement, so the whole template is in the file
    // before the script reads it. Its hp of 7 differs from the default 100, which proves that the
    // template's value was applied.
    std::ofstream(dir / "extra" / "Crate.json")
        << R"({ "objects": [ { "name": "Crate", "components": [ { "type": "ProbeC", "hp": 7 } ] } ] })";
    const ScriptOutcome r = Play(R"([
        { "spawn": "extra/Crate.json", "position": [0, 1, 0], "as": "Box" },
        { "expect": "Box.ProbeC.hp", "value": 7 },
        { "spawn": "Camp/Fire", "as": "Spark" },
        { "expectCount": "Spark", "value": 1 } ])");
    EXPECT_TRUE(r.passed) << r.message;
}

// Draws a button that has a picture and no text, so a script can find it only by its picture or
// rectangle.
class CaptionC : public Component {
public:
    void OnGUI() override {
        Gui& gui = *world().Get<Gui>();
        // Comes before the button, so its rectangle is in scaled units, the ones the script names
        // as virtualRect.
        gui.ScaleToScreen();
        if (gui.Button(Rect{100, 200, 80, 40}, GuiContent(icon))) ++pressed;
    }
    Asset<Texture> icon = testing_support::MakeIcon("SkillFireball");
    int pressed = 0;
    static void Describe(TypeBuilder<CaptionC>&) {}
};

// The short wait lets a few frames run, so the button has been drawn before the script looks for
// it. One click by picture and one by rectangle add up to pressed == 2.
TEST(ScriptGuiTools, ControlsAreFoundAndClickedByPictureAndRectangle) {
    TestWorld world;
    world.AddSubsystem<Gui>(world);
    world.registry().Register<CaptionC>();
    auto& caption = world.CreateObject("Caption").AddComponent<CaptionC>();
    ScriptRunner runner;
    // Adds the expectGui and click steps, so it has to come before RunSteps: an unknown step fails
    // the script.
    AddGuiSteps(runner);
    const ScriptOutcome r = runner.RunSteps(world, Json::parse(R"([
        { "wait": 0.05 },
        { "expectGui": { "picture": "SkillFireball" } },
        { "expectGui": { "picture": "SkillFireball", "virtualRect": [100, 200, 80, 40] } },
        { "expectGui": { "picture": "SkillHealingLight" }, "shown": false },
        { "click": { "picture": "SkillFireball" } },
        { "click": { "virtualRect": [100, 200, 80, 40] } } ])"),
                                            ".");
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_EQ(caption.pressed, 2);
}

}  // namespace
