// The demo's quests (the database, the player's log, the two givers, the goblins' kill counter)
// and its map transfer pieces.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "support/TestWorld.h"
#include "world/CheckPointC.h"
#include "world/ConditionTeleportC.h"
#include "world/DialogueC.h"
#include "world/QuestClientC.h"
#include "world/QuestDataC.h"
#include "world/QuestProgressiveC.h"
#include "world/QuestStatC.h"
#include "world/QuestTriggerC.h"
#include "world/ResetPlayerPositionC.h"
#include "world/SpawnFromQuestC.h"
#include "world/TeleporterC.h"

using namespace engine;

namespace {

// Returns the template's own object, not an instance of it. A failed load is reported without
// ending the test, so a caller must check the pointer before relying on it.
GameObject* Loaded(testing_support::TestWorld& world, const char* name) {
    Prefab prefab;
    const LoadResult r = world.LoadTemplate(name, prefab);
    EXPECT_TRUE(r.ok()) << r.error;
    return prefab.source();
}

// Reads the shipped content instead of a rig, so an edit to the quest data or to a giver's
// template can fail here without any code change.
TEST(QuestContent, TheChainOfThreeQuestsRunsOnTwoGiversAndPaysEachOfItsRewards) {
    testing_support::TestWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));
    GameObject* player = Loaded(world, "Player");
    ASSERT_NE(player, nullptr);
    auto* log = player->GetComponent<game::QuestStatC>();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->questDataBase);
    const auto* data = log->questDataBase->GetComponent<game::QuestDataC>();
    ASSERT_NE(data, nullptr);
    // Fatal on a mismatch, because the loop below indexes the list directly by quest id, up to 5.
    // Entry 0 is not examined.
    ASSERT_EQ(data->questData.size(), 6u);
    for (int id = 1; id <= 5; ++id) {
        // Adds the quest id to a failure message, which would otherwise not tell which pass of the
        // loop failed.
        SCOPED_TRACE(id);
        const game::Quest& q = data->questData[id];
        EXPECT_FALSE(q.questName.empty());
        EXPECT_GT(q.rewardCash, 0);
        EXPECT_GT(q.rewardExp, 0);
        EXPECT_EQ(q.rewardItemID.size(), 1u);
    }
    EXPECT_EQ(data->questData[2].finishProgress, 3) << "three goblins";

    GameObject* elder = Loaded(world, "Elder");
    ASSERT_NE(elder, nullptr);
    auto* chain = elder->GetComponent<game::QuestTriggerC>();
    ASSERT_NE(chain, nullptr);
    // Fatal, since the loop reads entries 0 and 1. The order of the list is the order of the
    // chain: step 0 must offer quest 1 and step 1 quest 2.
    ASSERT_EQ(chain->questClients.size(), 2u);
    for (int step = 0; step < 2; ++step) {
        auto* giver = chain->questClients[step]->GetComponent<game::QuestClientC>();
        ASSERT_NE(giver, nullptr);
        EXPECT_EQ(giver->questId, step + 1);
        // The giver speaks through a DialogueC on its own object, so each step of the chain needs
        // both components.
        EXPECT_NE(chain->questClients[step]->GetComponent<game::DialogueC>(), nullptr);
    }
    GameObject* herbalist = Loaded(world, "Herbalist");
    ASSERT_NE(herbalist, nullptr);
    auto* giver = herbalist->GetComponent<game::QuestClientC>();
    ASSERT_NE(giver, nullptr);
    EXPECT_EQ(giver->questId, 3);
    // Compares only the name. The message goes out by string when the quest is taken, so a
    // misspelling in the content would show up at run time as a message nobody receives.
    EXPECT_EQ(giver->sendMsgWhenTakeQuest, "CheckCondition");
    auto* prop = herbalist->GetComponent<game::SpawnFromQuestC>();
    ASSERT_NE(prop, nullptr);
    // Destroy removes the prop's target object while the quest is in range, whereas Instantiate
    // would add a copy.
    EXPECT_EQ(prop->by, game::SpawmQType::Destroy);
    // The progress component sits on the child "Greeting", not on the herbalist, and belongs to
    // quest 1, the first one the elder gives. Meeting the herbalist therefore advances the elder's
    // quest.
    auto* word = herbalist->transform().Find("Greeting")->gameObject().GetComponent<game::QuestProgressiveC>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->questId, 1);
    EXPECT_EQ(word->type, game::progressType::Trigger) << "a field called \"type\" loads beside the \"component\" key";
}

TEST(QuestContent, OnlyAGoblinsBodyCountsTowardTheGoblinHunt) {
    testing_support::TestWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));
    auto* counter = Loaded(world, "GoblinBody")->GetComponent<game::QuestProgressiveC>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->questId, 2);
    EXPECT_EQ(counter->type, game::progressType::Auto);
    // The shaman's body has no counter at all, so killing one advances neither hunt.
    EXPECT_EQ(Loaded(world, "ShamanBody")->GetComponent<game::QuestProgressiveC>(), nullptr);
    const auto* bats = Loaded(world, "BatBody")->GetComponent<game::QuestProgressiveC>();
    ASSERT_NE(bats, nullptr);
    EXPECT_EQ(bats->questId, 4) << "a bat counts toward the town guard's hunt, not the goblin hunt";
}

// Checks only that the templates are set up. How the components behave on entry is not exercised
// here.
TEST(TransferContent, TeleportersCheckpointsAndResetZonesAreVolumesReadyToPlace) {
    testing_support::TestWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));
    for (const char* name : {"Teleporter", "SealedTeleporter", "CheckPoint", "ResetZone"}) {
        SCOPED_TRACE(name);
        GameObject* o = Loaded(world, name);
        ASSERT_NE(o, nullptr);
        const auto* box = o->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The box must be a trigger: a solid one would stop the player at its surface instead of
        // reporting an entry.
        EXPECT_TRUE(box->isTrigger);
    }
    EXPECT_NE(Loaded(world, "Teleporter")->GetComponent<game::TeleporterC>(), nullptr);
    EXPECT_NE(Loaded(world, "SealedTeleporter")->GetComponent<game::ConditionTeleportC>(), nullptr);
    EXPECT_NE(Loaded(world, "CheckPoint")->GetComponent<game::CheckPointC>(), nullptr);
    const auto* reset = Loaded(world, "ResetZone")->GetComponent<game::ResetPlayerPositionC>();
    ASSERT_NE(reset, nullptr);
    // The zone needs a target in the template itself, because it moves the player to that object's
    // position.
    EXPECT_TRUE(reset->returnToPos);
}

}  // namespace
