// Event variables and condition watchers; gates that open with two keys.

#include <gtest/gtest.h>

#include "common/GameState.h"
#include "engine/scene/GameObject.h"
#include "support/GameplayWorld.h"
#include "support/GuiSupport.h"
#include "support/TestTextures.h"
#include "world/GateC.h"
#include "world/GlobalConditionC.h"
#include "world/PickupKeyC.h"
#include "world/SetEventVarC.h"

using namespace engine;
using game::EvAction;
using game::GlobalConditionC;
using testing_support::GameplayWorld;

namespace {

/// Counts the "Ping" messages its object receives.
class PingC : public Component {
public:
    void Ping() { ++pings; }
    int pings = 0;
    static void Describe(TypeBuilder<PingC>& t) { t.Field("pings", &PingC::pings).Method("Ping", &PingC::Ping); }
};

class Watcher : public ::testing::Test {
protected:
    /// A target object with a PingC, and a watcher on event 3 >= 2 acting on it.
    GlobalConditionC& MakeWatcher(EvAction action, bool activeTarget = true) {
        target = &world.CreateObject("Target");
        target->AddComponent<PingC>();
        target->SetActive(activeTarget);
        GameObject& w = world.CreateObject("Watcher");
        // Away from the target, so that the position of a spawned copy shows that it appeared at
        // the watcher.
        w.transform().SetPosition({4, 0, 2});
        watcherObject = &w;
        auto& watcher = w.AddComponent<GlobalConditionC>();
        watcher.eventId = 3;
        watcher.conditionValue = 2;
        watcher.eventAction = action;
        // A live object serves as the prefab, so the original and its copies share the name
        // "Target" and ObjectsNamed counts them together.
        watcher.targetObject = Prefab(target.get(), "Target");
        watcher.sendMsgTo = "Ping";
        return watcher;
    }
    int Pings(GameObject* o) const { return o->GetComponent<PingC>()->pings; }

    GameplayWorld world;
    // These references turn false once their object is destroyed, which is what the deletion
    // checks read; a raw pointer would be left dangling.
    ObjectRef target, watcherObject;
};

TEST_F(Watcher, BelowTheConditionValueDoesNothing) {
    game::GameState::Of(world).eventVar[3] = 1;
    MakeWatcher(EvAction::Delete);
    world.Run(3);
    EXPECT_TRUE(target);
    EXPECT_TRUE(watcherObject);
}

TEST_F(Watcher, SpawnsACopyAtItselfMessagesItAndRemovesItselfWhenTrueFromStart) {
    // Set before the first frame, because a watcher checks from the start by default and does not
    // keep checking unless keepUpdate is set.
    game::GameState::Of(world).eventVar[3] = 2;
    MakeWatcher(EvAction::Spawn);
    world.Run(2);
    ASSERT_EQ(world.ObjectsNamed("Target").size(), 2u);
    // The original was created first, so index 1 is the copy.
    GameObject* copy = world.ObjectsNamed("Target")[1];
    EXPECT_EQ(copy->transform().position(), vec3(4, 0, 2));
    // The message goes to what the action produced: the copy hears "Ping", while the object it was
    // copied from does not.
    EXPECT_EQ(Pings(copy), 1);
    EXPECT_EQ(Pings(target.get()), 0);
    EXPECT_FALSE(watcherObject);
}

TEST_F(Watcher, EnablesItsTargetAndMessagesIt) {
    // 7 satisfies a condition value of 2, because the condition asks for at least that value and
    // not for equality.
    game::GameState::Of(world).eventVar[3] = 7;
    MakeWatcher(EvAction::Enable, /*activeTarget=*/false);
    world.Run(1);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(Pings(target.get()), 1);
}

TEST_F(Watcher, DeletesItsTarget) {
    game::GameState::Of(world).eventVar[3] = 2;
    MakeWatcher(EvAction::Delete);
    world.Run(1);
    EXPECT_FALSE(target);
}

TEST_F(Watcher, NoneOnlyMessagesItsTarget) {
    game::GameState::Of(world).eventVar[3] = 2;
    MakeWatcher(EvAction::None);
    world.Run(1);
    EXPECT_TRUE(target);
    EXPECT_EQ(world.ObjectsNamed("Target").size(), 1u);
    EXPECT_EQ(Pings(target.get()), 1);
}

TEST_F(Watcher, KeptUpdatingAndNotRemovedActsEveryFrameOnceTheConditionHolds) {
    GlobalConditionC& watcher = MakeWatcher(EvAction::Spawn);
    watcher.checkFromStart = false;
    watcher.keepUpdate = true;
    watcher.destroyWhenPass = false;
    world.Run(2);
    EXPECT_EQ(world.ObjectsNamed("Target").size(), 1u);
    game::GameState::Of(world).eventVar[3] = 2;
    // With self-removal off, the watcher spawns once in each frame while the condition holds: the
    // original and three copies make 4.
    world.Run(3);
    EXPECT_EQ(world.ObjectsNamed("Target").size(), 4u);
}

TEST_F(Watcher, ThatRemovesItselfActsOnceEvenWhenAlsoKeptUpdating) {
    game::GameState::Of(world).eventVar[3] = 2;
    GlobalConditionC& watcher = MakeWatcher(EvAction::Spawn);
    // destroyWhenPass keeps its default of true, so the watcher is gone after its first spawn and
    // the count stays at 2 over three frames.
    watcher.keepUpdate = true;
    world.Run(3);
    EXPECT_EQ(world.ObjectsNamed("Target").size(), 2u);
}

TEST_F(Watcher, AnEventIdOutsideTheTableIsReportedAndNeverHolds) {
    GlobalConditionC& watcher = MakeWatcher(EvAction::Delete);
    // The variables run from 0 to 19, so 20 is the first id past the end.
    watcher.eventId = 20;
    world.Run(2);
    EXPECT_TRUE(target);
    EXPECT_EQ(world.log().Count("outside the event variables"), 1u);
}

TEST(GlobalState, IsOnePerWorldAndStartsCleared) {
    GameplayWorld first;
    game::GameState& state = game::GameState::Of(first);
    state.eventVar[19] = 4;
    state.freezeAll = state.freezePlayer = state.interacting = true;
    state.playerId = 2;
    EXPECT_EQ(&game::GameState::Of(first), &state);
    const engine::LoadResult loaded =
        first.LoadSceneNow((testing_support::TestData() / "../scenarios/scenes/PhysicsYard.json").string());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(game::GameState::Of(first).eventVar[19], 4) << "the state survives a scene load";

    // The first world is still alive with its flags raised, so a state shared between worlds would
    // show up in the second.
    GameplayWorld second;
    const game::GameState& fresh = game::GameState::Of(second);
    EXPECT_EQ(fresh.eventVar[19], 0);
    EXPECT_FALSE(fresh.freezeAll || fresh.freezePlayer || fresh.interacting);
    EXPECT_EQ(fresh.playerId, 0);
}

class Gate : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& g = world.MakeVolume("Gate", {0, 1, 10}, {4, 4, 1});
        gate = &g.AddComponent<game::GateC>();
        // The volume is its own mainGate, so the object the player walks into is also the one that
        // collects the keys and moves.
        gate->mainGate = &g;
        gate->button = testing_support::MakeIcon("GatePrompt");
        // The keys lie 10 to either side of the line x = 0 that leads to the gate, so a test picks
        // one up only by walking to it.
        for (float x : {-10.0f, 10.0f}) {
            GameObject& k = world.MakeVolume("Key", {x, 1, 0}, {1, 1, 1});
            k.AddComponent<game::PickupKeyC>().mainGate = &g;
        }
        player = &world.MakePlayer({0, 1, -10});
        world.Run(2);
    }
    void Walk(vec3 to) {
        player->transform().SetPosition(to);
        world.Run(3);
    }
    // Goes by way of a point outside the gate and both keys, so that each call is a new entry even
    // if the player already stands in the gate. A single move to the gate would then change
    // nothing.
    void EnterGate() {
        Walk({0, 1, 0});
        Walk({0, 1, 10});
    }

    GameplayWorld world;
    game::GateC* gate = nullptr;
    GameObject* player = nullptr;
};

TEST_F(Gate, WithOneKeyShowsTheLockedMessageThatFire1OrEnteringAgainHides) {
    Walk({-10, 1, 0});
    EXPECT_EQ(gate->key, 1);
    EXPECT_EQ(world.ObjectsNamed("Key").size(), 1u) << "a picked key disappears";
    gate->text = "The gate is locked.";
    gate->text2 = "Find its two keys.";
    EnterGate();
    EXPECT_TRUE(gate->talking);
    EXPECT_TRUE(testing_support::Shows(world, "The gate is locked."));
    EXPECT_TRUE(testing_support::Shows(world, "Find its two keys."));
    EXPECT_EQ(world.gui->record().FindByPicture("GatePrompt"), nullptr) << "the message hides the prompt";
    world.input->PressButton("Fire1");
    world.Run(1);
    EXPECT_FALSE(gate->talking);
    EXPECT_FALSE(testing_support::Shows(world, "The gate is locked."));
    // Half a second passes with the player still inside, so the prompt must come from standing
    // there and not from a new entry.
    world.Run(30);
    EXPECT_NE(world.gui->record().FindByPicture("GatePrompt"), nullptr)
        << "the prompt stays while the player stands there";
    EnterGate();
    EXPECT_TRUE(gate->talking);
    // Walking in again while the message shows hides it.
    gate->enter = true;
    // The flag was raised by hand because the player is already inside; the gate takes it as
    // another entry and closes its message.
    world.Run(1);
    EXPECT_FALSE(gate->talking);
    EXPECT_EQ(game::GameState::Of(world).eventVar[0], 0);
    EXPECT_FALSE(gate->move);
}

TEST_F(Gate, WithTwoKeysRaisesEventZeroAndMovesForItsDuration) {
    Walk({-10, 1, 0});
    Walk({10, 1, 0});
    EXPECT_EQ(gate->key, 2);
    const vec3 start = gate->transform().position();
    EnterGate();
    EXPECT_EQ(game::GameState::Of(world).eventVar[0], 5);
    EXPECT_FALSE(gate->talking);
    EXPECT_NE(world.gui->record().FindByPicture("GatePrompt"), nullptr) << "shown until the gate is open";
    // Four seconds outlast the gate's default duration of 3 s, so the movement is over when it is
    // checked.
    world.RunFor(4.0);
    EXPECT_TRUE(gate->complete);
    EXPECT_FALSE(gate->move);
    EXPECT_EQ(world.gui->record().FindByPicture("GatePrompt"), nullptr);
    const vec3 moved = gate->transform().position() - start;
    // The default moveY of 5 units per second for 3 s gives 15. One frame moves the gate 5/60,
    // about 0.08, so the tolerance allows roughly two frames more or less.
    EXPECT_NEAR(moved.y, 15.0f, 0.2f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
}

TEST(SetEventVar, RaisesItsVariableOnEnteringAndNeverLowersIt) {
    GameplayWorld world;
    // A reference to the world's own table, so the check at the end sees what the components
    // wrote.
    auto& vars = game::GameState::Of(world).eventVar;
    vars[4] = 7;
    for (const int value : {3, 9}) {
        auto& setter = world.CreateObject("BossBody").AddComponent<game::SetEventVarC>();
        setter.eventId = 4;
        setter.value = value;
        world.Run(1);
    }
    EXPECT_EQ(vars[4], 9);
}

TEST(SetEventVar, AnIdOutsideTheVariablesIsLoggedAndIgnored) {
    GameplayWorld world;
    auto& setter = world.CreateObject("BossBody").AddComponent<game::SetEventVarC>();
    setter.eventId = 20;
    world.Run(1);
    EXPECT_EQ(world.log().Count("outside the event variables"), 1u);
}

}  // namespace
