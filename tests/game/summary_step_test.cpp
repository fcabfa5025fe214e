// The "summary" script step: labelled lines read from fields, counted or given as text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/ScriptRunner.h"
#include "game/SummaryStep.h"
#include "status/StatusC.h"
#include "support/TestWorld.h"

namespace {

using engine::Json;

// Runs the summary step against a small world with known objects. The constructor registers the
// step with the runner and hands it the list of lines, so whatever a script's summary produces can
// be read from the rig after Play. The same world, runner and list serve each call to Play, which
// lets a test run a second script on one rig.
struct SummaryRig {
    testing_support::TestWorld world;
    engine::ScriptRunner runner;
    std::vector<std::string> lines;

    SummaryRig() {
        game::AddSummaryStep(runner, lines);
        engine::GameObject& hero = world.CreateObject("Hero");
        // The level differs from the 1 a new character starts with, so a line that shows 3 must
        // have been read from this field.
        hero.AddComponent<game::StatusC>().level = 3;
        for (int i = 0; i < 2; ++i) world.CreateObject("Body");
        // The object is named "Slime" and only tagged "Enemy", so counting "Enemy" gives 1 through
        // the tag, while "Body" gives 2 through the name.
        world.CreateObject("Slime").SetTag("Enemy");
        world.Step(testing_support::kFrame);
    }
    engine::ScriptOutcome Play(const char* steps) { return runner.RunSteps(world, Json::parse(steps), "."); }
};

// Each entry takes its value from a different source: a field path, a count by name, a count by
// tag and fixed text. The lines must come out in the order of the entries.
TEST(SummaryStep, ReadsFieldsCountsObjectsAndKeepsTextInOrder) {
    SummaryRig rig;
    const engine::ScriptOutcome outcome = rig.Play(R"([ { "summary": [
        { "label": "Level reached", "value": "Hero.StatusC.level" },
        { "label": "Bodies", "count": "Body" },
        { "label": "Monsters left", "count": "Enemy" },
        { "label": "Skills cast", "text": "Fireball" } ] } ])");
    ASSERT_TRUE(outcome.passed) << outcome.message;
    EXPECT_EQ(rig.lines,
              (std::vector<std::string>{"Level reached: 3", "Bodies: 2", "Monsters left: 1", "Skills cast: Fireball"}));
}

TEST(SummaryStep, ShowsStoredValuesAndFailsOnANameNothingWasStoredAs) {
    SummaryRig rig;
    const engine::ScriptOutcome outcome = rig.Play(R"([ { "store": "Hero.StatusC.level", "as": "level" },
        { "summary": [ { "label": "Level reached", "stored": "level" } ] } ])");
    ASSERT_TRUE(outcome.passed) << outcome.message;
    EXPECT_EQ(rig.lines, (std::vector<std::string>{"Level reached: 3"}));
    // The message must quote the stored name "gold" and not the label "Gold", since the name is
    // what the script's writer has to correct.
    const engine::ScriptOutcome missing = rig.Play(R"([ { "summary": [ { "label": "Gold", "stored": "gold" } ] } ])");
    EXPECT_FALSE(missing.passed);
    EXPECT_NE(missing.message.find("nothing stored as \"gold\""), std::string::npos) << missing.message;
}

TEST(SummaryStep, AnUnreadablePathFailsTheStepAndAddsNoLine) {
    SummaryRig rig;
    // The readable entry comes first on purpose. If lines were added one at a time, "Level
    // reached: 3" would already be in the list when the second entry fails.
    const engine::ScriptOutcome outcome = rig.Play(R"([ { "summary": [
        { "label": "Level reached", "value": "Hero.StatusC.level" },
        { "label": "Gold", "value": "Hero.StatusC.gold" } ] } ])");
    EXPECT_FALSE(outcome.passed);
    EXPECT_NE(outcome.message.find("gold"), std::string::npos) << outcome.message;
    EXPECT_TRUE(rig.lines.empty());
}

// A missing label and a missing source are tried apart, so each message has to name the part that
// its own entry lacks.
TEST(SummaryStep, AnEntryWithoutLabelOrSourceSaysWhatItNeeds) {
    SummaryRig rig;
    EXPECT_NE(rig.Play(R"([ { "summary": [ { "value": "Hero.StatusC.level" } ] } ])").message.find("\"label\""),
              std::string::npos);
    EXPECT_NE(rig.Play(R"([ { "summary": [ { "label": "Level" } ] } ])").message.find("\"value\" path"),
              std::string::npos);
}

}  // namespace
