// Scene and template files: fields, defaults, references, templates with overrides, and errors.

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The numbers must agree with the name table below, which pairs them by value and not by
// enumerator.
enum class Element { Normal = 0, Fire = 1, Ice = 2 };
// The order matters to the badEnum case, whose message lists the accepted names as they stand
// here.
constexpr EnumEntry kElementNames[] = {{"Normal", 0}, {"Fire", 1}, {"Ice", 2}};
// The parameter has no name because its type alone selects this overload. The returned span points
// at a static table, so it stays valid after the call.
std::span<const EnumEntry> DescribeEnum(Element) {
    return kElementNames;
}

// Describes its own fields, which lets ProbeC hold it both as a single nested value and as the
// element of a list.
struct Resist {
    int fire = 0;
    int ice = 0;
    static void Describe(TypeBuilder<Resist>& t) { t.Field("fire", &Resist::fire).Field("ice", &Resist::ice); }
};

// Covers the kinds of field a file can set: numbers, text, a vector, an enum, a nested struct, a
// list, references and a template. The defaults differ from the values in the test files, so a
// field that was read can be told from one left alone.
class ProbeC : public Component {
public:
    int maxHealth = 100;
    float speed = 2.5f;
    bool boss = false;
    std::string title = "none";
    vec3 offset{0, 1, 0};
    Element element = Element::Normal;
    Resist resist;
    std::vector<Resist> layers;
    ObjectRef model;
    Ref<ProbeC> buddy;
    Prefab deathBody;

    // The strings are the keys accepted in a file. A key that is not listed, such as "hp", makes
    // the load fail.
    static void Describe(TypeBuilder<ProbeC>& t) {
        t.Field("maxHealth", &ProbeC::maxHealth)
            .Field("speed", &ProbeC::speed)
            .Field("boss", &ProbeC::boss)
            .Field("title", &ProbeC::title)
            .Field("offset", &ProbeC::offset)
            .Field("element", &ProbeC::element)
            .Field("resist", &ProbeC::resist)
            .Field("layers", &ProbeC::layers)
            .Field("model", &ProbeC::model)
            .Field("buddy", &ProbeC::buddy)
            .Field("deathBody", &ProbeC::deathBody);
    }
};

/// A component with a field called "type".
class KindC : public Component {
public:
    Element type = Element::Normal;
    static void Describe(TypeBuilder<KindC>& t) { t.Field("type", &KindC::type); }
};

// A new fixture is built for each test, so no objects or registrations carry over from one test's
// world to the next.
class Loader : public ::testing::Test {
protected:
    // Files name components by text, so the type has to be registered before a load. KindC is left
    // to the one test that needs it.
    void SetUp() override { world.registry().Register<ProbeC>(); }

    /// Writes a scene file under the test's temporary folder and returns its path.
    std::string Scene(const std::string& name, const std::string& text) {
        // The name given here also becomes the scene's name: "fields" is written to fields.json
        // and read back as the active scene "fields".
        const auto file = folder / (name + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(file) << text;
        return file.string();
    }

    // Declared before the world, so it is destroyed after it.
    testing_support::TempFolder folder{"arpg-loader"};
    TestWorld world;
};

TEST_F(Loader, ReadsFieldsAndKeepsDefaultsForTheRest) {
    // The model reference names a child that is listed further on in the same object, and it must
    // resolve all the same.
    const auto file = Scene("fields", R"({ "objects": [
        { "name": "Goblin", "tag": "Enemy", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [ { "type": "ProbeC", "maxHealth": 80, "element": "Fire", "resist": { "ice": 5 },
                            "layers": [ { "fire": 1 }, { "ice": 2 } ], "offset": [0, 2, 0],
                            "model": { "object": "Goblin/Model" } } ],
          "children": [ { "name": "Model" } ] } ] })");
    ASSERT_TRUE(world.LoadSceneNow(file).ok());
    GameObject* goblin = world.FindWithTag("Enemy");
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->layer(), 3);
    // Angles are in degrees: 90 about y turns +z to +x. The distance is compared with a tolerance
    // because the rotation leaves rounding errors.
    EXPECT_NEAR(glm::distance(goblin->transform().forward(), vec3(1, 0, 0)), 0, 1e-5);
    auto* probe = goblin->GetComponent<ProbeC>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->maxHealth, 80);
    EXPECT_EQ(probe->speed, 2.5f) << "left out: construction default";
    EXPECT_EQ(probe->title, "none");
    EXPECT_EQ(probe->element, Element::Fire);
    EXPECT_EQ(probe->resist.ice, 5);
    // The file gives resist only its ice value, so a partly filled nested struct keeps the
    // defaults of its other fields.
    EXPECT_EQ(probe->resist.fire, 0);
    ASSERT_EQ(probe->layers.size(), 2u);
    EXPECT_EQ(probe->layers[1].ice, 2);
    EXPECT_EQ(probe->model.get(), world.Find("Goblin/Model"));
    // The file has no name entry; the scene is called after the file without its extension.
    EXPECT_EQ(world.activeScene().name, "fields");
}

TEST_F(Loader, TemplatesAreCopiedWithOverridesAndInnerReferencesFollowTheCopy) {
    // tests/data/templates/Slime.json: a root with a ProbeC pointing at its own child "Core".
    const auto file = Scene("slimes", R"({ "objects": [
        { "name": "Slime1", "template": "Slime", "position": [5, 0, 0] },
        { "name": "Slime2", "template": "Slime", "components": [ { "type": "ProbeC", "maxHealth": 7 } ],
          "children": [ { "name": "Core", "tag": "Weak" } ] } ] })");
    // The second load in the message runs only if the assertion fails, so on success the scene is
    // loaded once.
    ASSERT_TRUE(world.LoadSceneNow(file).ok()) << world.LoadSceneNow(file).error;
    GameObject* s1 = world.Find("Slime1");
    GameObject* s2 = world.Find("Slime2");
    ASSERT_TRUE(s1 && s2);
    auto* p1 = s1->GetComponent<ProbeC>();
    auto* p2 = s2->GetComponent<ProbeC>();
    // Three sources can be told apart by value: 100 is the class default, 40 comes from the
    // template and 7 from the scene.
    EXPECT_EQ(p1->maxHealth, 40) << "template value";
    EXPECT_EQ(p2->maxHealth, 7) << "scene override";
    EXPECT_EQ(p1->model.get(), world.Find("Slime1/Core"));
    // The template's reference to its own child must lead to the child of this copy, not to that
    // of Slime1 or of the template.
    EXPECT_EQ(p2->model.get(), world.Find("Slime2/Core"));
    EXPECT_EQ(world.Find("Slime2/Core")->tag(), "Weak");
    // The child entry is matched by its name, "Core", and changes the copied child instead of
    // creating another.
    EXPECT_EQ(s2->transform().childCount(), 1u) << "the child override did not add a second Core";
    EXPECT_EQ(p1->buddy.get(), p1) << "component references follow the copy too";
    // The template itself never runs and is not found by name.
    EXPECT_EQ(world.Find("Slime"), nullptr);
}

// With "component" naming the class, "type" is free to be read as an ordinary field. Otherwise the
// two meanings of "type" would collide in one entry.
TEST_F(Loader, AComponentWithAFieldCalledTypeIsNamedUnderComponent) {
    world.registry().Register<KindC>();
    const std::string file = Scene("Kind", R"({ "objects": [ { "name": "A", "components": [
        { "component": "KindC", "type": "Fire", "enabled": false } ] } ] })");
    ASSERT_TRUE(world.LoadSceneNow(file).ok());
    const KindC* kind = world.Find("A")->GetComponent<KindC>();
    EXPECT_EQ(kind->type, Element::Fire);
    EXPECT_FALSE(kind->enabled());
    // The error path must end in "component", the key that held the unknown name, where entries of
    // the usual form report "type".
    const LoadResult bad = world.LoadSceneNow(Scene("BadKind", R"({ "objects": [ { "name": "A", "components": [
        { "component": "NoSuchC", "type": "Fire" } ] } ] })"));
    EXPECT_NE(bad.error.find("/objects/0/components/0/component: unknown component \"NoSuchC\""), std::string::npos)
        << bad.error;
}

TEST_F(Loader, SpawnedCopiesAreIndependent) {
    Prefab slime = world.GetTemplate("Slime");
    ASSERT_TRUE(slime);
    // The quaternion takes w first, so (1, 0, 0, 0) is the identity and the copy is not turned.
    GameObject* a = world.Instantiate(slime, {1, 0, 0}, quat(1, 0, 0, 0));
    GameObject* b = world.Instantiate(slime, {2, 0, 0}, quat(1, 0, 0, 0));
    a->GetComponent<ProbeC>()->maxHealth = 1;
    // Still the template's value: the write to the first copy reached neither the second copy nor
    // the template it was made from.
    EXPECT_EQ(b->GetComponent<ProbeC>()->maxHealth, 40);
    EXPECT_EQ(a->transform().position(), vec3(1, 0, 0));
    // A reference to the template as a whole keeps pointing at the template. It is not redirected
    // to the copy, unlike the object and component references inside it.
    EXPECT_EQ(a->GetComponent<ProbeC>()->deathBody.source(), slime.source()) << "outer template refs stay";
}

TEST_F(Loader, PersistentObjectsSurviveASceneLoad) {
    GameObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    world.DontDestroyOnLoad(player);
    // Held through ObjectRef because the load may destroy the object: the reference then tests
    // false, where a plain pointer would dangle.
    ObjectRef camera = &world.CreateObject("Camera");
    // The camera is not marked persistent itself; it survives through its parent.
    camera->transform().SetParent(&player.transform());
    ObjectRef scenery = &world.CreateObject("Tree");
    world.LoadScene(Scene("next", R"({ "objects": [ { "name": "Rock" } ] })"));
    // The results are checked after a step, unlike LoadSceneNow, whose result can be checked as
    // soon as it returns.
    world.Step(0.01f);
    EXPECT_EQ(world.FindWithTag("Player"), &player);
    EXPECT_TRUE(camera) << "children of a persistent root stay too";
    EXPECT_FALSE(scenery);
    EXPECT_NE(world.Find("Rock"), nullptr);
    EXPECT_EQ(world.activeScene().name, "next");
}

// LoadScene is given a file with an unknown component. The old objects must remain, the new object
// "A" must not appear, and the error is found in the log because no result is taken from the call.
TEST_F(Loader, AFailedSceneLoadKeepsTheCurrentScene) {
    ObjectRef tree = &world.CreateObject("Tree");
    world.LoadScene(Scene("broken", R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })"));
    world.Step(0.01f);
    EXPECT_TRUE(tree);
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_TRUE(world.log().Contains("unknown component \"Nope\""));
}

// One row of the error table. The name serves both as the file name and as the test's suffix, so
// it must be unique and use only characters that are valid in a test name.
struct BadFile {
    const char* name;
    const char* text;
    const char* message;  // expected after "<file>: "
};

// Inherits the world, the registration and Scene() from Loader, and adds the table row as its
// parameter.
class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoaderErrors, FailWithOneMessageNamingFileAndPath) {
    const BadFile& bad = GetParam();
    const auto file = Scene(bad.name, bad.text);
    const LoadResult r = world.LoadSceneNow(file);
    ASSERT_FALSE(r.ok());
    // The whole message is compared, so a change to the wording, the path or the file prefix fails
    // the test.
    EXPECT_EQ(r.error, file + ": " + bad.message);
    std::size_t live = 0;
    world.ForEachObject([&](GameObject&) { ++live; });
    // The world was empty before the load, so a count above zero could come only from objects the
    // failed load had already created.
    EXPECT_EQ(live, 0u) << "nothing of a failed load is left behind";
}

// Paths in the messages count from zero: "layers/1/ice" is the second layer. The malformed case
// contains the JSON parser's own text, with a column counted from 1, where the stray brace is the
// 31st character. ARPG_TEST_DATA_DIR is joined to the neighbouring strings, so it must be a string
// literal. The last argument names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadFile{"malformed", R"({ "objects": [ { "name": "A", } ] })",
                "malformed JSON: parse error at line 1, column 31: syntax error while parsing object key - "
                "unexpected '}'; expected string literal"},
        BadFile{"noObjects", R"({ "things": [] })", "expected { \"objects\": [ ... ] }"},
        BadFile{"unknownComponent", R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })",
                "/objects/0/components/0/type: unknown component \"Nope\""},
        BadFile{"unknownField", R"({ "objects": [ { "components": [ { "type": "ProbeC", "hp": 1 } ] } ] })",
                "/objects/0/components/0/hp: unknown field \"hp\" of ProbeC"},
        BadFile{"wrongType", R"({ "objects": [ { "components": [ { "type": "ProbeC", "maxHealth": "lots" } ] } ] })",
                "/objects/0/components/0/maxHealth: expected an integer, found a string"},
        BadFile{"fractionForInt", R"({ "objects": [ { "components": [ { "type": "ProbeC", "maxHealth": 1.5 } ] } ] })",
                "/objects/0/components/0/maxHealth: expected an integer, found a number with a fraction"},
        BadFile{"nestedWrongType",
                R"({ "objects": [ { "components": [ { "type": "ProbeC", "layers": [ {}, { "ice": true } ] } ] } ] })",
                "/objects/0/components/0/layers/1/ice: expected an integer, found a boolean"},
        BadFile{"badEnum", R"({ "objects": [ { "components": [ { "type": "ProbeC", "element": "Wind" } ] } ] })",
                "/objects/0/components/0/element: unknown value \"Wind\"; expected one of Normal, Fire, Ice"},
        BadFile{
            "dangling",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "ProbeC", "model": { "object": "A/Gone" } } ] } ] })",
            "/objects/0/components/0/model: no object \"A/Gone\" in this file"},
        BadFile{
            "refWithoutComponent",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "ProbeC", "buddy": { "object": "B" } } ] }, { "name": "B" } ] })",
            "/objects/0/components/0/buddy: object \"B\" has no ProbeC"},
        BadFile{"missingTemplate", R"({ "objects": [ { "template": "Nowhere" } ] })",
                "/objects/0/template: template \"Nowhere\" cannot be loaded: " ARPG_TEST_DATA_DIR
                "/templates/Nowhere.json: cannot be read (no such file)"},
        BadFile{"badVector", R"({ "objects": [ { "position": [1, 2] } ] })",
                "/objects/0/position: expected an array of 3 numbers, found an array"},
        BadFile{"unknownObjectKey", R"({ "objects": [ { "nmae": "A" } ] })",
                "/objects/0/nmae: unknown key \"nmae\" of an object"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Loader, MissingFileIsReported) {
    const LoadResult r = world.LoadSceneNow("/nonexistent/x.json");
    // With nothing to parse there is no place inside the file to report, so the message holds the
    // file path and the reason alone.
    EXPECT_EQ(r.error, "/nonexistent/x.json: cannot be read (no such file)");
}

}  // namespace
