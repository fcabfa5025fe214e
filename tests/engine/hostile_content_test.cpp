// Hostile content and paths: each fails with one message naming the file and what is wrong,
// and none aborts the game or runs it out of stack.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/anim/AnimationClip.h"
#include "engine/core/ContentFile.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSteps.h"
#include "engine/render/MeshData.h"
#include "engine/scene/SceneLoader.h"
#include "engine/script/ScriptRunner.h"
#include "status/StatusC.h"
#include "support/OrdinaryUser.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TempFolder;
using testing_support::TestWorld;

namespace {

// The temporary stream is flushed and closed when the statement ends, so the loader called next
// reads the whole text. An existing file is truncated.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A path in `folder` that something other than a readable regular file stands at.
struct PathCondition {
    const char* name;
    std::filesystem::path (*make)(const TempFolder& folder);
    const char* reason;  // what "cannot be read (...)" says
};

const PathCondition kConditions[] = {
    {"Missing", [](const TempFolder& f) { return f / "none.json"; }, "no such file"},
    {"Folder",
     [](const TempFolder& f) {
         std::filesystem::create_directory(f / "dir.json");
         return f / "dir.json";
     },
     "a folder, not a file"},
    {"SymlinkLoop",
     [](const TempFolder& f) {
         // The first argument is the target, the second the link: a.json points to b.json and
         // b.json back. The first link may dangle until the second exists.
         std::filesystem::create_symlink(f / "b.json", f / "a.json");
         std::filesystem::create_symlink(f / "a.json", f / "b.json");
         return f / "a.json";
     },
     "a loop of symbolic links"},
    {"PathPastPathMax", [](const TempFolder& f) { return f / std::filesystem::path(std::string(5000, 'x')); },
     "the path or one of its names is too long"},
    {"NamePast255", [](const TempFolder& f) { return f / (std::string(300, 'n') + ".json"); },
     "the path or one of its names is too long"},
    {"Device", [](const TempFolder&) { return std::filesystem::path("/dev/zero"); }, "a device, not a file"},
    {"Pipe",
     [](const TempFolder& f) {
         // Opening a pipe to read blocks until something opens it to write. Nothing does here, so
         // a loader that opened it blindly would hang the test.
         mkfifo((f / "pipe.json").c_str(), 0600);
         return f / "pipe.json";
     },
     "a pipe or socket, not a file"},
    {"PastTheSizeLimit",
     [](const TempFolder& f) {
         Write(f / "huge.json", "{}");
         // One byte over the limit is the smallest size that must be refused.
         std::filesystem::resize_file(f / "huge.json", kMaxContentFileBytes + 1);  // sparse: no disk used
         return f / "huge.json";
     },
     "larger than the 64 MiB a content file may hold"},
};

class HostilePaths : public ::testing::TestWithParam<PathCondition> {
protected:
    // The whole message, compared for equality, for example "<folder>/dir.json: cannot be read (a
    // folder, not a file)".
    std::string Expected(const std::filesystem::path& file) const {
        return file.string() + ": cannot be read (" + GetParam().reason + ")";
    }
    TempFolder folder{"arpg-hostile"};
};

// Six loaders read the same path in turn and must report it word for word alike.
TEST_P(HostilePaths, EveryLoaderNamesTheFileAndTheTrouble) {
    // Made once and shared by the checks below: create_symlink throws when its link already
    // exists, so a second call would fail.
    const std::filesystem::path file = GetParam().make(folder);
    TestWorld world;
    EXPECT_EQ(world.LoadSceneNow(file.string()).error, Expected(file)) << "scene";
    Prefab prefab;
    EXPECT_EQ(world.LoadTemplate(file.string(), prefab).error, Expected(file)) << "template";
    EXPECT_EQ(ScriptRunner().Run(world, file).message, Expected(file)) << "script";
    EXPECT_EQ(LoadInputBindings(file.string()).error, Expected(file)) << "input bindings";
    EXPECT_EQ(LoadMeshFile(file.string()).error, Expected(file)) << "mesh";
    std::string error;
    EXPECT_FALSE(AnimationClip::LoadAsset(file, world, error));
    EXPECT_EQ(error, Expected(file)) << "clip";
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostilePaths, ::testing::ValuesIn(kConditions),
                         [](const auto& test) { return std::string(test.param.name); });

// A superuser is not held back by permission bits, so the refusal can only be seen as an ordinary
// user.
TEST(HostileContent, AFileInAnUnreadableFolderIsNamedAsSuch) {
    const TempFolder folder("arpg-hostile");
    std::filesystem::create_directory(folder / "locked");
    Write(folder / "locked" / "Scene.json", R"({ "objects": [] })");
    testing_support::AsOrdinaryUser(folder.path(), [&] {
        // Without rights on the folder the file inside cannot be reached, whatever its own mode.
        // This has to follow the write, which would fail as well.
        std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
        TestWorld world;
        const std::string file = (folder / "locked" / "Scene.json").string();
        const bool named = world.LoadSceneNow(file).error == file + ": cannot be read (not readable)";
        // Given back once the load has been judged, since without these rights an ordinary user
        // could not list or delete what is inside.
        std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
        return named;
    });
}

TEST(HostileContent, ABuildListThatIsAFolderIsLoggedAndTheGameGoesOn) {
    const TempFolder content("arpg-content");
    std::filesystem::create_directory(content / "build.json");
    TestWorld world(testing_support::TestOptions(content.path()));
    EXPECT_TRUE(world.buildScenes().empty());
    EXPECT_TRUE(world.log().Contains((content / "build.json").string() + ": cannot be read (a folder, not a file)"));
}

TEST(HostileContent, AnAssetNamePast255CharactersIsRefusedByName) {
    const TempFolder folder("arpg-hostile");
    // 300 characters plus ".json" is past the 255 that common file systems allow one name, so the
    // length fails and not the absence of the file.
    const std::string name(300, 'n');
    const auto file = folder / "Scene.json";
    Write(file, R"({ "objects": [ { "components": [ { "type": "Animation", "clip": { "asset": ")" + name +
                    R"(" } } ] } ] })");
    TestWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));  // where content/clips/ is
    const std::string error = world.LoadSceneNow(file.string()).error;
    // Searching backwards from position 0 can match only at the start, so 0 means the error begins
    // with this text.
    EXPECT_EQ(error.rfind(file.string() + ": /objects/0/components/0/clip: ", 0), 0u) << error;
    EXPECT_NE(error.find(name + ".json: cannot be read (the path or one of its names is too long)"), std::string::npos)
        << error;
}

// --- Numbers past their range -------------------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* scene;
    const char* message;  // expected after "<file>: "
};

class NumbersPastTheirRange : public ::testing::TestWithParam<NumberCase> {
protected:
    TempFolder folder{"arpg-numbers"};
};

// Each row trips a different check. 2e308 is past the largest double, about 1.8e308, so the parser
// stops before there is a JSON path to name. 1e39 fits a double but not a float, which ends near
// 3.4e38. 18446744073709551615 is 2^64 - 1, far past 32 bits. 99 is a valid integer that matches
// no enum value.
TEST_P(NumbersPastTheirRange, FailTheLoadWithTheirPath) {
    const auto file = folder / "Scene.json";
    Write(file, GetParam().scene);
    TestWorld world;
    EXPECT_EQ(world.LoadSceneNow(file.string()).error, file.string() + ": " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumbersPastTheirRange,
    ::testing::Values(
        NumberCase{"PastDouble", R"({"objects":[{"name":"x","position":[2e308,0,0]}]})",
                   "malformed JSON: number overflow parsing '2e308'"},
        NumberCase{"PastFloat", R"({"objects":[{"name":"x","position":[1e39,0,0]}]})",
                   "/objects/0/position/0: number out of the float range"},
        NumberCase{"UnsignedPastInt", R"({"objects":[{"layer":18446744073709551615}]})",
                   "/objects/0/layer: integer out of the 32-bit range"},
        NumberCase{"UnknownEnumNumber", R"({"objects":[{"components":[{"type":"Image","fillMethod":99}]}]})",
                   "/objects/0/components/0/fillMethod: no value 99; expected one of None, Horizontal, Vertical"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HostileContent, ScriptNumbersPastTheirRangeFailTheirStep) {
    const TempFolder folder("arpg-script");
    struct Case {
        const char* step;
        const char* failure;
    };
    // 1e30 would fit a float, so the first two fall to the limit of 1000000 seconds. 1e20 is past
    // even a 64-bit integer, and 1e39 is past a float.
    const Case cases[] = {
        {R"({ "wait": 1e30 })", "\"wait\" takes at most 1000000 seconds"},
        {R"({ "hold": "Jump", "for": 1e30 })", "\"for\" takes at most 1000000 seconds"},
        {R"({ "send": "Hero", "message": "OnDamage", "args": [1e20, 0] })", "argument 1 should be an integer"},
        {R"({ "send": "Hero", "message": "OnDamage", "args": [1e39, 0] })", "number 1e+39 out of range"},
    };
    for (const Case& c : cases) {
        TestWorld world;
        InstallInput(world);
        // The message needs a receiver called "Hero", so that the step fails on its number and not
        // on an absent target.
        world.CreateObject("Hero").AddComponent<game::StatusC>();
        const auto file = folder / "Script.json";
        Write(file, std::string(R"({ "steps": [ )") + c.step + " ] }");
        ScriptRunner runner;
        AddInputSteps(runner);
        const ScriptOutcome outcome = runner.Run(world, file);
        EXPECT_FALSE(outcome.passed) << c.step;
        EXPECT_NE(outcome.message.find(c.failure), std::string::npos) << outcome.message;
    }
    TestWorld world;
    // No step runs here: 2e308 already fails the parser, so the message names the file and not a
    // step.
    Write(folder / "Big.json", R"({ "steps": [ { "wait": 2e308 } ] })");
    EXPECT_NE(ScriptRunner().Run(world, folder / "Big.json").message.find("Big.json: malformed JSON: number overflow"),
              std::string::npos);
}

TEST(HostileContent, InputBindingsWithANumberPastADoubleAreRefusedAndTheGameGoesOn) {
    const TempFolder content("arpg-content");
    Write(content / "input.json", R"({ "axes": [ { "name": "Horizontal", "gravity": 2e308 } ] })");
    World world(WorldOptions{.contentDir = content.path()});
    Input& input = InstallInput(world);
    world.Step(testing_support::kFrame);
    EXPECT_FALSE(input.HasAxis("Horizontal"));
    EXPECT_TRUE(world.log().Contains((content / "input.json").string() + ": not valid JSON (number overflow"));
}

// --- Nesting --------------------------------------------------------------------------------------

std::string NestedScene(int depth) {
    // Depth 1 gives an object "n" with "leaf" as its child, so the leaf has exactly `depth`
    // ancestors. Loops build the text, as recursion could itself run out of stack at 100000.
    std::string text = R"({ "objects": [ )";
    for (int i = 0; i < depth; ++i) text += R"({ "name": "n", "children": [ )";
    text += R"({ "name": "leaf" })";
    for (int i = 0; i < depth; ++i) text += " ] }";
    return text + " ] }";
}

TEST(HostileContent, ChildrenNestOnlySoDeep) {
    const TempFolder folder("arpg-nesting");
    const auto file = folder / "Deep.json";
    TestWorld world;
    Write(file, NestedScene(SceneLoader::kMaxChildDepth));
    EXPECT_TRUE(world.LoadSceneNow(file.string()).ok()) << "the deepest allowed";
    // One past the limit checks the boundary. The other two are deep enough to endanger a loader
    // that went all the way down before it counted.
    for (int depth : {SceneLoader::kMaxChildDepth + 1, 9000, 100000}) {
        Write(file, NestedScene(depth));
        const std::string error = world.LoadSceneNow(file.string()).error;
        // Only the start of the path is compared, because in full it repeats /children/0 level
        // after level.
        EXPECT_EQ(error.rfind(file.string() + ": /objects/0/children/0/children/0/", 0), 0u) << depth;
        EXPECT_NE(error.find(": children nest deeper than 256 levels"), std::string::npos) << depth;
    }
}

TEST(HostileContent, DeepHierarchiesBuiltInCodeKeepTheirPlaces) {
    TestWorld world;
    Transform* parent = &world.CreateObject("Root").transform();
    for (int i = 0; i < 20000; ++i) {
        GameObject& child = world.CreateObject("Link");
        child.transform().SetParent(parent, false);
        // Set after the parent, so it counts from the parent: 20000 links of 1 add up to a height
        // of 20000.
        child.transform().SetLocalPosition({0, 1, 0});
        // The pointer is kept while more objects are made, so a transform has to stay at its
        // address as the world grows.
        parent = &child.transform();
    }
    EXPECT_FLOAT_EQ(parent->position().y, 20000.0f);
    EXPECT_EQ(parent->rotation(), quat(1, 0, 0, 0));
    // Positions have been read by now, so a value remembered from that read would be stale. The
    // move has to reach the last link, 20000 levels below.
    parent->root().SetLocalPosition({5, 0, 0});
    EXPECT_FLOAT_EQ(parent->position().x, 5.0f);
}

// --- Paths --------------------------------------------------------------------------------------

TEST(HostileContent, TemplatePathsResolveAgainstTheContentFolder) {
    TestWorld world;  // content: tests/data, working folder: wherever the test runs
    Prefab slime;
    // The path is relative, so it is found from any working folder only if the loader puts the
    // content folder in front.
    const LoadResult r = world.LoadTemplate("templates/CombatTestEffect.json", slime);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(slime);
}

}  // namespace
