// The demo's monster, patrol, dialogue and gate templates load and are wired as the game needs.

#include <gtest/gtest.h>

#include "ai/AIsetC.h"
#include "ai/FlyingEnemyC.h"
#include "ai/MonsterSkillC.h"
#include "ai/PatrolComponents.h"
#include "support/TestWorld.h"
#include "world/DialogueC.h"
#include "world/GateC.h"
#include "world/GlobalConditionC.h"

using namespace engine;

namespace {

// Loads named templates from the content directory and inspects the components on each template's
// source object, without running a frame. The helper reports a failed load as a non-fatal failure
// and yields null when the prefab is empty or lacks the component. Callers that read fields
// therefore assert the pointer first, while the others just compare it with null.
template <class T>
T* Loaded(testing_support::TestWorld& world, const char* name) {
    Prefab prefab;
    const LoadResult r = world.LoadTemplate(name, prefab);
    EXPECT_TRUE(r.ok()) << r.error;
    return prefab ? prefab.source()->GetComponent<T>() : nullptr;
}

TEST(CharacterTemplates, MonstersCarryTheirAttacksSkillsAndFlight) {
    testing_support::TestWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));
    for (const char* name : {"Goblin", "Shaman", "Bat", "PatrolGoblin"}) {
        // Four templates share these checks, so the trace adds the template's name to a failure; a
        // null component ends the whole test, skipping the names after it.
        SCOPED_TRACE(name);
        auto* ai = Loaded<game::AIsetC>(world, name);
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(ai->bulletPrefab);
        EXPECT_TRUE(ai->mainModel);
        EXPECT_TRUE(ai->attackPoint);
        EXPECT_EQ(ai->gameObject().tag(), "Enemy");
    }
    auto* skills = Loaded<game::MonsterSkillC>(world, "Shaman");
    ASSERT_NE(skills, nullptr);
    // Fatal on purpose: the next lines index element 0, which an empty set does not have.
    ASSERT_EQ(skills->skillSet.size(), 1u);
    EXPECT_TRUE(skills->skillSet[0].skillPrefab);
    EXPECT_TRUE(skills->skillSet[0].castEffect);
    EXPECT_NE(Loaded<game::FlyingEnemyC>(world, "Bat"), nullptr);
    auto* patrol = Loaded<game::PatrollingAiWaypointC>(world, "PatrolGoblin");
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->waypoints.size(), 3u);
    EXPECT_TRUE(patrol->waypoints[2]);
}

TEST(CharacterTemplates, TheVillagerTalksTheFarmerWalksAndTheGateWaitsForItsKeys) {
    testing_support::TestWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));
    auto* dialogue = Loaded<game::DialogueC>(world, "Villager");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->message.size(), 3u);
    EXPECT_TRUE(dialogue->button);
    EXPECT_TRUE(dialogue->textWindow);
    EXPECT_NE(Loaded<game::NPCPatrollingC>(world, "Farmer"), nullptr);
    auto* gate = Loaded<game::GateC>(world, "Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->mainGate);
    // A gate that pointed at its own object would pass the check above, so the door must also
    // differ from the object carrying the component.
    EXPECT_NE(Loaded<game::GateC>(world, "Gate")->mainGate.get(), &gate->gameObject())
        << "the door moves, not the volume";
    auto* watcher = Loaded<game::GlobalConditionC>(world, "GateWatcher");
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->eventId, 0);
    EXPECT_EQ(watcher->conditionValue, 5);
    EXPECT_TRUE(watcher->targetObject);
}

}  // namespace
