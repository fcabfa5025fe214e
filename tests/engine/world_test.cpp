// Frame order, lifecycle, look-ups, destruction and scene loads of the engine core.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Steps a small engine world by hand and checks what it does in each frame, how objects are found
// and destroyed, and how transforms behave under a parent. The FrameOrder tests share one journal:
// the fixture points it at its own list, recorder components add a line for each lifecycle call,
// and the test compares the whole list with the expected one. The pointer is null outside that
// fixture, where the tests check world state directly. Most effects need a Step or Run to appear,
// while AddComponent, SetActive and DestroyImmediate act at once.
std::vector<std::string>* journal = nullptr;

// Drops the line when no journal is set, so RecorderC can also be used in tests without the
// fixture.
void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

/// Writes every lifecycle call into the journal, prefixed with its object's name.
class RecorderC : public Component {
public:
    void Awake() override { Note(Name() + ".Awake"); }
    void OnEnable() override { Note(Name() + ".OnEnable"); }
    void Start() override { Note(Name() + ".Start"); }
    void FixedUpdate() override { Note(Name() + ".FixedUpdate"); }
    void Update() override { Note(Name() + ".Update"); }
    void LateUpdate() override { Note(Name() + ".LateUpdate"); }
    void OnGUI() override { Note(Name() + ".OnGUI"); }
    void OnDisable() override { Note(Name() + ".OnDisable"); }
    void OnDestroy() override { Note(Name() + ".OnDestroy"); }
    // Read from the object at each call, so the object must still be reachable while OnDestroy
    // runs.
    std::string Name() const { return gameObject().name(); }
    static void Describe(TypeBuilder<RecorderC>&) {}
};

/// Spawns a recorder object in its first Update and destroys it in its second.
class SpawnerC : public Component {
public:
    void Update() override {
        // Counted before the test below, so the first Update is frame 1; from frame 3 on neither
        // branch runs.
        ++frames;
        if (frames == 1) {
            Note("Spawner.spawning");
            GameObject& o = world().CreateObject("Child");
            o.AddComponent<RecorderC>();
            // Written after AddComponent returns: the child's Awake and OnEnable land between the
            // two notes only if they run inside that call.
            Note("Spawner.spawned");
            child = &o;
        } else if (frames == 2) {
            // Only a request: the child still gets its Update, LateUpdate and OnGUI of this frame
            // before it goes.
            world().Destroy(child);
            Note("Spawner.destroyRequested");
        }
    }
    int frames = 0;
    ObjectRef child;
    static void Describe(TypeBuilder<SpawnerC>&) {}
};

// The list is declared before the world, so the world is destroyed first. TearDown clears the
// journal before either goes, so calls made while the world is torn down are not recorded.
class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> lines;
    TestWorld world;
};

// A component added during the Update pass gets nothing more in that frame, not even LateUpdate or
// OnGUI; its Start waits for frame 2.
TEST_F(FrameOrder, FollowsTheDocumentedOrderAcrossSpawnAndDestruction) {
    world.time().fixedDeltaTime = 1.0f / 60.0f;  // exactly one fixed step per frame
    world.CreateObject("Spawner").AddComponent<SpawnerC>();
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    const std::vector<std::string> expected = {
        // frame 1: the spawner creates the child; Awake runs before the spawner's next line
        "Spawner.spawning", "Child.Awake", "Child.OnEnable", "Spawner.spawned",
        // frame 2: Start before the first step, then fixed step, Update, LateUpdate, GUI
        // (the spawner was created first, so its Update runs first)
        "Child.Start", "Child.FixedUpdate", "Spawner.destroyRequested", "Child.Update", "Child.LateUpdate",
        "Child.OnGUI",
        // end of frame 2: deferred destruction
        "Child.OnDisable", "Child.OnDestroy",
        // frame 3: nothing of the child runs any more
    };
    // Compares the full list, so an extra call in frame 3 fails the test just as a missing or
    // misplaced one does.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(world.Find("Child"), nullptr);
}

TEST_F(FrameOrder, DisabledComponentsSkipUpdatesAndStartWaitsForEnable) {
    GameObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<RecorderC>();
    // Switched off before any frame has run, so Start is still owed and must wait until the
    // component is enabled again.
    r.SetEnabled(false);
    world.Step(0.01f);
    r.SetEnabled(true);
    // With fixed steps of 0.02 s, the first frame's 0.01 s is too short for one. This frame brings
    // the sum to 0.03 s, enough for exactly one FixedUpdate.
    world.Step(0.02f);
    const std::vector<std::string> expected = {"A.Awake",       "A.OnEnable", "A.OnDisable",  "A.OnEnable", "A.Start",
                                               "A.FixedUpdate", "A.Update",   "A.LateUpdate", "A.OnGUI"};
    EXPECT_EQ(lines, expected);
}

TEST_F(FrameOrder, DeactivatingAParentDisablesTheChildren) {
    GameObject& parent = world.CreateObject("P");
    GameObject& child = world.CreateObject("C");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<RecorderC>();
    // Throws away the Awake and OnEnable lines from AddComponent, leaving only what the two
    // SetActive calls cause.
    lines.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by the parent, which is why reactivating the parent alone
    // brings the child back.
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

TEST(FixedSteps, FollowGameTimeAndStopAtTimeScaleZero) {
    TestWorld world;
    world.Run(60);  // one second of frames
    // 60 frames of 1/60 s make 1 s, and 50 steps in it mean a fixed step of 0.02 s.
    EXPECT_EQ(world.time().fixedStepCount, 50);
    // At scale 0 the second batch of 60 frames adds nothing to time or the step count, while
    // unscaledTime goes on from 1 s to 2 s.
    world.time().timeScale = 0;
    world.Run(60);
    EXPECT_EQ(world.time().fixedStepCount, 50);
    EXPECT_NEAR(world.time().time, 1.0, 1e-4);
    EXPECT_NEAR(world.time().unscaledTime, 2.0, 1e-4);
}

TEST(FixedSteps, CatchUpIsCapped) {
    TestWorld world;
    // Raised above the 5 s frame so that this limit does not shorten it. At 0.02 s a step the
    // frame would need 250 steps, and the cap leaves 8.
    world.time().maximumDeltaTime = 10;
    world.Step(5.0f);
    EXPECT_EQ(world.time().fixedStepCount, 8);
}

TEST(Lookups, TagIndexFollowsActivityTagChangesAndDestruction) {
    TestWorld world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 2u);
    b.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Enemy"), &a);
    // Now b alone carries the Enemy tag, but it is inactive, so the look-up finds nothing.
    a.SetTag("Ally");
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    // Reactivation is enough to put b back under its tag; SetTag is not called again.
    b.SetActive(true);
    EXPECT_EQ(world.FindWithTag("Enemy"), &b);
    // No frame runs after this, so the index must drop b during the call itself.
    world.DestroyImmediate(&b);
    EXPECT_TRUE(world.ObjectsWithTag("Enemy").empty());
    EXPECT_EQ(world.FindWithTag("Ally"), &a);
}

TEST(Lookups, FindByNameAndPathSeesOnlyActiveObjects) {
    TestWorld world;
    GameObject& root = world.CreateObject("Player");
    GameObject& model = world.CreateObject("Model");
    model.transform().SetParent(&root.transform());
    EXPECT_EQ(world.Find("Player/Model"), &model);
    EXPECT_EQ(world.Find("Model"), &model);
    // A rename must reach both kinds of look-up: the old bare name stops matching and the path
    // works with the new one.
    model.SetName("Body");
    EXPECT_EQ(world.Find("Model"), nullptr);
    EXPECT_EQ(world.Find("Player/Body"), &model);
    root.SetActive(false);
    EXPECT_EQ(world.Find("Player"), nullptr);
}

TEST(Destruction, DelayedDestroyFollowsGameTime) {
    TestWorld world;
    // Held as an ObjectRef because the test asks about the object after its destruction, when a
    // plain reference would dangle.
    ObjectRef o = &world.CreateObject("Temp");
    world.Destroy(o.get(), 0.5f);
    world.RunFor(0.45);
    EXPECT_TRUE(o);
    world.time().timeScale = 0;
    world.RunFor(1.0);
    EXPECT_TRUE(o) << "a paused game does not run delayed destruction";
    world.time().timeScale = 1;
    // Game time stood at 0.45 s through the pause, so this takes it to 0.55 s, past the 0.5 s
    // delay.
    world.RunFor(0.1);
    EXPECT_FALSE(o);
}

TEST(Destruction, ReferencesToDestroyedObjectsReadAsNull) {
    TestWorld world;
    GameObject& o = world.CreateObject("Temp");
    ObjectRef ref = &o;
    Ref<RecorderC> comp = &o.AddComponent<RecorderC>();
    // From the next Step on, o is a dangling reference; only ref and comp may be asked about the
    // object.
    world.Destroy(&o);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    world.Step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // The freed slot is reused without reviving old references.
    GameObject& next = world.CreateObject("Next");
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.get(), &next);
}

TEST(Destruction, DestroyingAParentTakesTheChildrenAndLeavesSiblings) {
    TestWorld world;
    GameObject& root = world.CreateObject("Root");
    ObjectRef a = &world.CreateObject("A"), b = &world.CreateObject("B");
    a->transform().SetParent(&root.transform());
    b->transform().SetParent(&root.transform());
    ObjectRef grand = &world.CreateObject("G");
    grand->transform().SetParent(&a->transform());
    // Takes G along, as it is a child of A, and Root's child count falls from 2 to 1 without a
    // frame in between.
    world.DestroyImmediate(a.get());
    EXPECT_FALSE(a);
    EXPECT_FALSE(grand);
    ASSERT_TRUE(b);
    EXPECT_EQ(root.transform().childCount(), 1u);
}

TEST(TransformHierarchy, ReparentingKeepsTheWorldPose) {
    TestWorld world;
    GameObject& parent = world.CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("C");
    child.transform().SetPosition({10, 0, 5});
    // The child's world position and scale must survive this call, so its local values are worked
    // out anew against a parent that is moved, turned and doubled in size.
    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(glm::distance(child.transform().position(), vec3(10, 0, 5)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(child.transform().lossyScale(), vec3(1)), 0, 1e-4);
    // +Z rotated 90 degrees about Y points along +X; the child sits at local -Z of the parent.
    EXPECT_NEAR(glm::distance(parent.transform().forward(), vec3(1, 0, 0)), 0, 1e-5);
    // The world offset from the parent is (0, 0, 5). The parent's local +X points along world -Z,
    // so the offset lies on local -X, and the scale of 2 halves 5 to 2.5.
    EXPECT_NEAR(glm::distance(child.transform().localPosition(), vec3(-2.5f, 0, 0)), 0, 1e-4);
    parent.transform().Translate({0, 0, 1});  // local forward is world +X
    // The parent's scale does not stretch the move: one unit takes the child from x = 10 to 11,
    // not 12.
    EXPECT_NEAR(glm::distance(child.transform().position(), vec3(11, 0, 5)), 0, 1e-4);
    // The child already hangs below the parent, so the call must refuse and return false.
    EXPECT_FALSE(parent.transform().SetParent(&child.transform())) << "no cycles";
}

TEST(TransformHierarchy, LookAtAndPointConversionsAgree) {
    TestWorld world;
    Transform& t = world.CreateObject("Eye").transform();
    t.SetPosition({1, 2, 3});
    t.LookAt({1, 2, 13});
    EXPECT_NEAR(glm::distance(t.forward(), vec3(0, 0, 1)), 0, 1e-5);
    t.LookAt({11, 2, 3});
    EXPECT_NEAR(glm::distance(t.forward(), vec3(1, 0, 0)), 0, 1e-5);
    // The eye now looks along +X, so two units forward from (1, 2, 3) give (3, 2, 3).
    const vec3 p = t.TransformPoint({0, 0, 2});
    EXPECT_NEAR(glm::distance(p, vec3(3, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(t.InverseTransformPoint(p), vec3(0, 0, 2)), 0, 1e-5);
}

TEST(TransformHierarchy, EulerAnglesRoundTrip) {
    for (vec3 e : {vec3(0, 0, 0), vec3(30, 45, 60), vec3(0, 270, 0), vec3(350, 10, 5)}) {
        const vec3 back = ToEulerDegrees(EulerDegrees(e));
        const quat a = EulerDegrees(e), b = EulerDegrees(back);
        // Compares rotations, not angles, since different triples can mean the same turn, such as
        // 270 and -90 degrees. The absolute value is needed because q and -q are the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << " " << e.y << " " << e.z;
    }
}

}  // namespace

namespace {

TEST_F(FrameOrder, TemplatesBuiltInCodeNeverRunAndSpawnActiveCopies) {
    GameObject& proto = world.CreateTemplateObject("Shot");
    proto.AddComponent<RecorderC>();
    GameObject& child = world.CreateTemplateObject("Trail");
    child.transform().SetParent(&proto.transform());
    world.Step(0.01f);
    EXPECT_TRUE(lines.empty()) << "a template never wakes";
    // Templates stay out of name look-ups, so a later hit on the same name can only be the copy.
    EXPECT_EQ(world.Find("Shot"), nullptr);
    GameObject* copy = world.Instantiate(Prefab(&proto, "Shot"), {0, 0, 0}, quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(world.Find("Shot/Trail"), &copy->transform().GetChild(0)->gameObject());
    // Only the copy writes here, and no frame follows Instantiate, so Start is not in the list.
    EXPECT_EQ(lines, (std::vector<std::string>{"Shot.Awake", "Shot.OnEnable"}));
}

}  // namespace
