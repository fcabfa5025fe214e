// The script runner: core steps, checks on declared fields, and failures that say what they found.

#include <gtest/gtest.h>

#include "engine/scene/Schema.h"
#include "engine/script/ScriptRunner.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Describes its own fields, which lets a path walk on into it, as in stats.level or
// history.1.level.
struct Stats {
    int level = 1;
    float speed = 1.5f;
    static void Describe(TypeBuilder<Stats>& t) { t.Field("level", &Stats::level).Field("speed", &Stats::speed); }
};

// The object under test: a nested struct, a list of such structs, a plain counter and a method
// that scripts can call by name.
class HeroC : public Component {
public:
    Stats stats;
    std::vector<Stats> history;
    int hits = 0;
    void Update() override {
        // Raises the level once per 60 frames, so a wait of one second takes it from 1 to 2.
        if (world().time().frameCount % 60 == 0) ++stats.level;
    }
    // Adds the full amount to hits but answers with half of it as text. For 30 that is hits 30 and
    // "15", so a test can tell the reply from the field.
    std::string OnDamage(int amount) {
        hits += amount;
        return std::to_string(amount / 2);
    }
    static void Describe(TypeBuilder<HeroC>& t) {
        t.Field("stats", &HeroC::stats).Field("history", &HeroC::history).Field("hits", &HeroC::hits);
        // Makes the method reachable by the "send" step under this name.
        t.Method("OnDamage", &HeroC::OnDamage);
    }
};

// Gives each test a fresh world with one object that is named Hero and tagged Player, so paths can
// use either word.
class Scripts : public ::testing::Test {
protected:
    Scripts() {
        world.registry().Register<HeroC>();
        GameObject& hero = world.CreateObject("Hero");
        hero.SetTag("Player");
        // Two entries with levels 3 and 4: history.1.level reads 4, and index 5 lies past the end.
        hero.AddComponent<HeroC>().history = {Stats{3, 0}, Stats{4, 0}};
    }
    ScriptOutcome Play(const char* steps) { return runner.RunSteps(world, Json::parse(steps), "."); }

    TestWorld world;
    ScriptRunner runner;
};

// Runs as one story in which later steps rely on earlier ones. The speed 1.5 passes "~" against
// 1.505, the spawned copy brings its tag along and raises the Player count to 2, and switching it
// off lowers the count to 1, since inactive objects are not counted. Only the wait uses frames,
// which gives the 60 at the end.
TEST_F(Scripts, StepsChecksAndFramesAddUp) {
    const ScriptOutcome r = Play(R"([
        { "expect": "Player.HeroC.stats.level", "value": 1 },
        { "wait": 1.0 },
        { "expect": "Hero.HeroC.stats.level", "op": ">=", "value": 2 },
        { "expect": "Hero.HeroC.stats.speed", "op": "~", "value": 1.505 },
        { "expect": "Hero.HeroC.history.1.level", "value": 4 },
        { "set": "Hero.HeroC.stats.speed", "value": 3 },
        { "expect": "Hero.HeroC.stats.speed", "value": 3 },
        { "send": "Hero", "message": "OnDamage", "args": [30], "expect": "15" },
        { "expect": "Hero.HeroC.hits", "value": 30 },
        { "spawn": "Hero", "position": [1, 2, 3], "as": "Hero2" },
        { "expect": "Hero2.Transform.position", "value": [1, 2, 3] },
        { "expectCount": "Player", "value": 2 },
        { "activate": "Hero2", "value": false },
        { "expectCount": "Player", "value": 1 },
        { "expectLog": "nothing like this", "not": true } ])");
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_EQ(r.frames, 60);
    EXPECT_EQ(world.time().frameCount, 60);
}

// One row of the table: a single step as JSON, and the text that has to follow "failed: " in the
// report.
struct FailingStep {
    const char* step;
    const char* message;
};

// The fixture base comes from Scripts, so only the parameter interface is added here. Inheriting
// from TestWithParam would bring in a second Test base.
class ScriptFailures : public Scripts, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(ScriptFailures, SayWhatWasExpectedAndWhatWasFound) {
    // The brackets make the row a script of one step, so each report starts with "step 1".
    const ScriptOutcome r = Play((std::string("[") + GetParam().step + "]").c_str());
    EXPECT_FALSE(r.passed);
    // The step is parsed and written out again because the report quotes it in that form. Spaces
    // in the table therefore don't matter, but the rest of the message has to match exactly.
    EXPECT_EQ(r.message,
              std::string("step 1 ") + Json::parse(GetParam().step).dump() + " failed: " + GetParam().message);
}

// Each row starts from a new fixture and no frame has run, so level is 1, hits is 0 and history
// has 2 entries. OnDamage with 2 answers 2 / 2 = "1", not the "5" the row asks for.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFailures,
    ::testing::Values(
        FailingStep{R"({ "expect": "Hero.HeroC.stats.level", "op": ">=", "value": 2 })", "expected >= 2, found 1"},
        FailingStep{R"({ "expect": "Hero.HeroC.stats.mana", "value": 2 })", "Stats has no field \"mana\""},
        FailingStep{R"({ "expect": "Ghost.HeroC.hits", "value": 0 })", "no object named or tagged \"Ghost\""},
        FailingStep{R"({ "expect": "Hero.StatusC.hits", "value": 0 })", "\"Hero\" has no StatusC"},
        FailingStep{R"({ "expect": "Hero.HeroC.history.5.level", "value": 0 })", "index 5 is past the end (size 2)"},
        FailingStep{R"({ "set": "Hero.HeroC.hits", "value": "many" })",
                    "script: /: expected an integer, found a string"},
        FailingStep{R"({ "send": "Hero", "message": "OnDamage", "args": [2], "expect": "5" })",
                    "expected \"5\", found \"1\""},
        FailingStep{R"({ "expectCount": "Player", "value": 3 })", "count of \"Player\": expected == 3, found 1"},
        FailingStep{R"({ "expectLog": "Saved" })", "expected a log line with \"Saved\", found none"}));

// The wait comes first and is valid. A frame count of 0 shows that the step names are checked
// before the first step runs.
TEST_F(Scripts, UnknownStepsAreRejectedBeforeAnythingRuns) {
    const ScriptOutcome r = Play(R"([ { "wait": 1 }, { "jump": true } ])");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.message, R"(step 2 {"jump":true}: unknown step)");
    EXPECT_EQ(world.time().frameCount, 0);
}

// Follows the schema from a component into its nested struct and into the items of its list.
TEST(Schema, HasOneDefinitionPerComponentWithItsFields) {
    TestWorld world;
    world.registry().Register<HeroC>();
    const Json schema = ContentSchema(world.registry());
    // A reference into the schema, which therefore has to stay in a variable of its own while hero
    // is used.
    const Json& hero = schema["$defs"]["HeroC"];
    EXPECT_EQ(hero["title"], "HeroC");
    EXPECT_EQ(hero["properties"]["hits"]["type"], "integer");
    EXPECT_EQ(hero["properties"]["stats"]["type"], "object");
    EXPECT_EQ(hero["properties"]["stats"]["properties"]["speed"]["type"], "number");
    EXPECT_EQ(hero["properties"]["history"]["items"]["title"], "Stats");
    // Pins the "type" property to the component's own name, the word content files use to choose a
    // component.
    EXPECT_EQ(hero["properties"]["type"]["const"], "HeroC");
}

}  // namespace
