// Quest givers, chains of givers, progress objects and quest-dependent props.

#include <gtest/gtest.h>

#include "support/GuiSupport.h"
#include "support/TestTextures.h"
#include "world/DialogueC.h"
#include "world/QuestClientC.h"
#include "world/QuestProgressiveC.h"
#include "world/QuestRig.h"
#include "world/QuestTriggerC.h"
#include "world/SpawnFromQuestC.h"

using namespace engine;
using game::DialogueC;
using game::QuestClientC;
using game::TextDialogue;
using testing_support::QuestRig;

namespace {

/// Counts the "Opened" messages its object receives.
class OpenerC : public Component {
public:
    void Opened() { ++opened; }
    int opened = 0;
    // Makes "Opened" reachable by name. An object without such an entry counts as having no
    // receiver, which the giver reports in the log.
    static void Describe(TypeBuilder<OpenerC>& t) { t.Method("Opened", &OpenerC::Opened); }
};

// Gives `count` pages whose first line alone is distinctive, so a test can tell which conversation
// is open from message[0]. The count must be at least 1, because page 0 is written
// unconditionally.
std::vector<TextDialogue> Pages(const char* first, int count = 1) {
    std::vector<TextDialogue> pages(count, TextDialogue{"...", "", "", ""});
    pages[0].textLine1 = first;
    return pages;
}

/// Reads the open conversation to its end, as a player pressing "Next" would.
void ReadToEnd(QuestRig& world, DialogueC& dialogue) {
    // The limit of 20 presses ends the loop if a conversation never closes. The longest one built
    // here has 3 pages. A frame after each press lets its effects happen before the next.
    for (int press = 0; dialogue.showGui && press < 20; ++press) {
        dialogue.NextPage();
        world.Run(1);
    }
}

/// A giver of quest `id` with its own volume and conversation, at `position`.
QuestClientC& MakeGiver(QuestRig& world, const std::string& name, int id, vec3 position) {
    GameObject& npc = world.MakeVolume(name, position, {3, 3, 3});
    npc.AddComponent<DialogueC>();
    auto& giver = npc.AddComponent<QuestClientC>();
    giver.questId = id;
    // Takes the object that carries the database, not the component, so the giver shares the rig's
    // quest entries and sees a test's edits to them.
    giver.questData = &world.database->gameObject();
    // Only the offer has three pages, so taking the quest needs several presses. The other texts
    // close after one page.
    giver.talkText = Pages("Will you help?", 3);
    giver.ongoingQuestText = Pages("How goes it?");
    giver.finishQuestText = Pages("Well done!");
    giver.alreadyFinishText = Pages("Thanks again.");
    giver.button = testing_support::MakeIcon("Prompt");
    return giver;
}

// One giver of quest 2 stands at z 5. Walking in puts the player at z 4, inside its volume, and
// walking out at z -20. Both run two frames: the first registers the move, and the second opens
// the conversation.
class Giver : public ::testing::Test {
protected:
    void SetUp() override {
        giver = &MakeGiver(world, "Elder", 2, {0, 1, 5});
        dialogue = giver->gameObject().GetComponent<DialogueC>();
        world.Run(1);
    }
    void WalkIn() {
        world.player->transform().SetPosition({0, 1, 4});
        world.Run(2);
    }
    void WalkOut() {
        world.player->transform().SetPosition({0, 1, -20});
        world.Run(2);
    }
    // Searches what the gui recorded while drawing, so a change of state shows here only after
    // another frame has run.
    bool PromptShown() const { return world.gui->record().FindByPicture("Prompt") != nullptr; }

    QuestRig world;
    QuestClientC* giver = nullptr;
    DialogueC* dialogue = nullptr;
};

TEST_F(Giver, ArrivingStartsTheOfferAndHearingItToTheEndTakesTheQuest) {
    // Moves the player by hand instead of calling WalkIn, because the giver has to be examined
    // between the two frames.
    world.player->transform().SetPosition({0, 1, 4});
    world.Run(1);
    EXPECT_TRUE(giver->thisActive);
    world.Run(1);
    EXPECT_TRUE(dialogue->showGui) << "the conversation opens in the next frame, without a button";
    EXPECT_EQ(dialogue->message[0].textLine1, "Will you help?");
    // The name of the message waits in the dialogue and is sent when the last page has been read,
    // which is what takes the quest.
    EXPECT_EQ(dialogue->sendMessageWhenDone, "TakeQuest");
    ReadToEnd(world, *dialogue);
    EXPECT_TRUE(world.quests->CheckQuestSlot(2));
    EXPECT_TRUE(giver->acceptQuest);
    // The conversation stops time while it is open, so closing it has to restore the scale.
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(Giver, ItsPromptStaysWhileThePlayerStandsInItsVolumeWithNoConversationOpen) {
    WalkIn();
    EXPECT_FALSE(PromptShown()) << "hidden under the open conversation";
    ReadToEnd(world, *dialogue);
    world.Run(30);
    EXPECT_TRUE(PromptShown());
    world.Run(30);
    EXPECT_TRUE(PromptShown()) << "not a one-frame flash";
    // The flag alone hides the prompt, with the player still inside the volume and no conversation
    // open.
    game::GameState::Of(world).interacting = true;
    world.Run(1);
    EXPECT_FALSE(PromptShown());
    game::GameState::Of(world).interacting = false;
    WalkOut();
    EXPECT_FALSE(PromptShown());
}

TEST_F(Giver, SaysWhatTheQuestsStateCallsFor) {
    // One quest state with the text and the closing message it must lead to. An empty message
    // means that reading to the end changes nothing.
    struct Case {
        const char* state;
        std::function<void(QuestRig&)> arrange;
        const char* firstLine;
        const char* doneMessage;
    };
    const std::vector<Case> cases = {
        {"not taken", [](QuestRig&) {}, "Will you help?", "TakeQuest"},
        {"active", [](QuestRig& w) { w.quests->AddQuest(2); }, "How goes it?", ""},
        {"ready to report", [](QuestRig& w) { w.MakeReady(2); }, "Well done!", "FinishQuest"},
        {"completed", [](QuestRig& w) { w.quests->questProgress[2] = 12; }, "Thanks again.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case gets its own world, so progress from one cannot reach the next. The fixture's
        // world plays no part here.
        QuestRig w;
        QuestClientC& g = MakeGiver(w, "Elder", 2, {0, 1, 5});
        w.Run(1);
        // The state must be set before the player arrives, because the giver chooses its text on
        // arrival.
        c.arrange(w);
        w.player->transform().SetPosition({0, 1, 4});
        w.Run(2);
        const DialogueC& d = *g.gameObject().GetComponent<DialogueC>();
        ASSERT_TRUE(d.showGui);
        EXPECT_EQ(d.message[0].textLine1, c.firstLine);
        EXPECT_EQ(d.sendMessageWhenDone, c.doneMessage);
    }
}

TEST_F(Giver, ReportingPaysTheRewardOnceAndClearsTheQuest) {
    world.MakeReady(2);
    const int expBefore = world.status->exp;
    WalkIn();
    ReadToEnd(world, *dialogue);
    EXPECT_EQ(world.status->exp, expBefore + 14);
    // A paid quest keeps its counter as a mark of completion. This one asks for 3 and ends at 13,
    // while its place in the log is freed.
    EXPECT_EQ(world.quests->questProgress[2], 13);
    EXPECT_FALSE(world.quests->CheckQuestSlot(2));
    EXPECT_TRUE(giver->questFinish);
    EXPECT_EQ(world.log().Count("Clear"), 1u);
    // The report heard again, or the message sent again, pays nothing more.
    giver->gameObject().SendMessage("FinishQuest");
    // The player has not left, so this starts the closed conversation again with the same report
    // text.
    dialogue->NextPage();
    ReadToEnd(world, *dialogue);
    EXPECT_EQ(world.status->exp, expBefore + 14);
    // The sent message and the second reading together leave a single refusal in the log, and the
    // experience stays where it was.
    EXPECT_EQ(world.log().Count("not ready to report"), 1u);
    // Leaving and coming back makes the giver look at the quest's state again. Until then it keeps
    // the report text.
    WalkOut();
    WalkIn();
    EXPECT_EQ(dialogue->message[0].textLine1, "Thanks again.");
    EXPECT_EQ(world.log().Count("Already Clear"), 1u);
}

TEST_F(Giver, PaysCashExperienceItemsAndEquipmentThroughTheInventory) {
    game::Quest& quest = world.database->questData[2];
    // Item 1 appears twice and stacks: slot 0 ends with item 1 at quantity 2, and item 2 takes
    // slot 1. Equipment goes to a separate list.
    quest.rewardItemID = {1, 2, 1};
    quest.rewardEquipmentID = {2};
    world.MakeReady(2);
    const int cash = world.inventory->cash, exp = world.status->exp;
    WalkIn();
    ReadToEnd(world, *dialogue);
    EXPECT_EQ(world.inventory->cash, cash + 20);
    EXPECT_EQ(world.status->exp, exp + 14);
    EXPECT_EQ(world.inventory->itemSlot[0], 1);
    EXPECT_EQ(world.inventory->itemQuantity[0], 2);
    EXPECT_EQ(world.inventory->itemSlot[1], 2);
    EXPECT_EQ(world.inventory->equipment[0], 2);
}

TEST_F(Giver, NamesEveryRewardItCouldNotGiveAndPaysTheRest) {
    game::Quest& quest = world.database->questData[2];
    // The unknown id 9 comes first on purpose. Item 1 can reach slot 0 only if a failed reward
    // does not end the payment.
    quest.rewardItemID = {9, 1};
    quest.rewardEquipmentID = {2};
    world.inventory->equipment.assign(8, 1);  // a bag of swords, no room left
    world.MakeReady(2);
    WalkIn();
    ReadToEnd(world, *dialogue);
    EXPECT_EQ(world.log().Count("quest 2 reward item 9 not given"), 1u);
    EXPECT_EQ(world.log().Count("quest 2 reward equipment 2 not given"), 1u);
    EXPECT_EQ(world.inventory->itemSlot[0], 1) << "the known item still arrives";
    // The quest counts as completed although two rewards were refused, so a withheld reward does
    // not hold it open.
    EXPECT_TRUE(world.quests->IsCompleted(2));

    GameObject& stranger = world.CreateObject("Stranger");
    // Calls the database directly with an object that has no inventory. The cash, items and
    // equipment are then refused together in one log line, not one by one.
    world.database->QuestClear(2, &stranger);
    EXPECT_EQ(world.log().Count("quest 2 reward cash, items and equipment not given to Stranger: no InventoryC"), 1u);
    world.database->QuestClear(8, world.player);
    EXPECT_EQ(world.log().Count("quest id 8 is not in the quest database"), 1u);
}

TEST_F(Giver, WithAFullLogShowsItsErrorForOneSecondAndKeepsOffering) {
    // These five quests fill the log, so quest 2, the sixth, finds no free slot when the offer
    // ends.
    for (int id : {1, 3, 4, 5, 6}) world.quests->AddQuest(id);
    WalkIn();
    ReadToEnd(world, *dialogue);
    EXPECT_TRUE(giver->showError);
    EXPECT_TRUE(testing_support::Shows(world, "Quest Full..."));
    EXPECT_FALSE(world.quests->CheckQuestSlot(2));
    // Just over the one second that the error stays up.
    world.RunFor(1.1);
    EXPECT_FALSE(giver->showError);
    EXPECT_FALSE(testing_support::Shows(world, "Quest Full..."));
    // "OK" closes it at once.
    dialogue->NextPage();
    ReadToEnd(world, *dialogue);
    ASSERT_TRUE(testing_support::ClickText(world, "OK"));
    EXPECT_FALSE(giver->showError);
    EXPECT_EQ(dialogue->sendMessageWhenDone, "TakeQuest");
}

TEST_F(Giver, SendsItsTakenMessageToItsOwnObjectAndSaysWhenNothingReceivesIt) {
    auto& opener = giver->gameObject().AddComponent<OpenerC>();
    giver->sendMsgWhenTakeQuest = "Opened";
    WalkIn();
    ReadToEnd(world, *dialogue);
    EXPECT_EQ(opener.opened, 1);

    // Stands at x 20, out of the player's reach, so the player is assigned by hand and TakeQuest
    // is called without a conversation.
    QuestClientC& lonely = MakeGiver(world, "Hermit", 3, {20, 1, 5});
    lonely.sendMsgWhenTakeQuest = "Opened";
    world.Run(1);
    lonely.player = world.player;
    lonely.TakeQuest();
    // The quest is taken even though its message finds no receiver. The missing receiver is only
    // logged.
    EXPECT_TRUE(world.quests->CheckQuestSlot(3));
    EXPECT_EQ(world.log().Count("nothing on this object receives \"Opened\""), 1u);
}

TEST(QuestChain, StartsWithTheFirstGiverWhoseQuestIsNotCompleted) {
    QuestRig world;
    GameObject& volume = world.MakeVolume("Camp", {0, 1, 5}, {4, 4, 4});
    auto& chain = volume.AddComponent<game::QuestTriggerC>();
    // Starts from an empty list, so index 0 is the giver of quest 3, index 1 of quest 4 and index
    // 2 of quest 5.
    chain.questClients.clear();
    for (int id : {3, 4, 5}) {
        // The givers stand at x 120, 160 and 200, far from the camp, so their own volumes cannot
        // meet the player and only the chain can start them.
        QuestClientC& giver = MakeGiver(world, "Giver" + std::to_string(id), id, {40.0f * id, 1, 40});
        chain.questClients.push_back(&giver.gameObject());
    }
    // Counters of 11 and 12 mark quests 3 and 4 as completed. The chain passes both and stops at
    // step 2, whose quest 5 has not been taken.
    world.quests->questProgress[3] = 11;
    world.quests->questProgress[4] = 12;
    // A conversation that leaves time running, so the player can walk away in the middle of it.
    chain.questClients[2]->GetComponent<DialogueC>()->freezeTime = false;
    world.Run(1);
    world.player->transform().SetPosition({0, 1, 4});
    world.Run(2);
    EXPECT_EQ(chain.questStep, 2);
    auto* third = chain.questClients[2]->GetComponent<DialogueC>();
    EXPECT_TRUE(third->showGui);
    EXPECT_EQ(third->message[0].textLine1, "Will you help?");
    EXPECT_FALSE(chain.questClients[2]->GetComponent<QuestClientC>()->trigger);
    // Leaving withdraws the conversation of a giver that has no volume of its own there.
    world.player->transform().SetPosition({0, 1, -20});
    world.Run(2);
    EXPECT_FALSE(third->showGui);
    EXPECT_FALSE(third->enter);
    // Closing the conversation by walking away must also release the freeze, or the player would
    // be stuck outside.
    EXPECT_FALSE(game::GameState::Of(world).freezeAll);
}

// The player never leaves the camp here, so the hand-over has to come from the chain's talk button
// and not from a new entry.
TEST(QuestChain, HandsOverToTheNextGiverOnceTheCurrentOneHasPaid) {
    QuestRig world;
    GameObject& volume = world.MakeVolume("Camp", {0, 1, 5}, {4, 4, 4});
    auto& chain = volume.AddComponent<game::QuestTriggerC>();
    // Named differently from the givers' "Prompt" icon, so the search below finds the chain's own
    // button.
    chain.button = testing_support::MakeIcon("Talk");
    QuestClientC& first = MakeGiver(world, "First", 3, {40, 1, 40});
    QuestClientC& second = MakeGiver(world, "Second", 4, {80, 1, 40});
    chain.questClients = {&first.gameObject(), &second.gameObject()};
    world.Run(1);
    world.MakeReady(3);
    world.player->transform().SetPosition({0, 1, 4});
    world.Run(2);
    auto& firstTalk = *first.gameObject().GetComponent<DialogueC>();
    ReadToEnd(world, firstTalk);
    EXPECT_TRUE(first.questFinish);
    // Still standing there: the talk button offers the next giver.
    world.Run(1);
    ASSERT_NE(world.gui->record().FindByPicture("Talk"), nullptr);
    const Rect talk = world.gui->record().FindByPicture("Talk")->rect;
    // Clicks 5 units inside the button's corner, using the place where it was really drawn. The
    // frames that follow let the chain advance and the second conversation open.
    world.gui->InjectClick({talk.x + 5, talk.y + 5});
    world.Run(3);
    EXPECT_EQ(chain.questStep, 1);
    auto& secondTalk = *second.gameObject().GetComponent<DialogueC>();
    EXPECT_TRUE(secondTalk.showGui);
    EXPECT_FALSE(firstTalk.showGui);
}

// The object is touched twice, first without the quest and then with it. A touch that does not
// count must leave the object in place, or the player could no longer finish the quest after
// taking it.
TEST(QuestProgress, ATouchedProgressObjectGoesOnlyWhenItsStepCounted) {
    QuestRig world;
    GameObject& herb = world.MakeVolume("Herb", {0, 1, 5}, {2, 2, 2});
    auto& progress = herb.AddComponent<game::QuestProgressiveC>();
    progress.type = game::progressType::Trigger;
    progress.questId = 3;
    ObjectRef herbRef = &herb;
    world.Run(1);
    world.player->transform().SetPosition({0, 1, 5});
    world.Run(2);
    EXPECT_TRUE(herbRef) << "the quest is not in the log";
    EXPECT_EQ(world.quests->questProgress[3], 0);
    // The player has to leave between the touches, since taking the quest while standing inside
    // would not be a new entry.
    world.player->transform().SetPosition({0, 1, -20});
    world.Run(2);
    world.quests->AddQuest(3);
    world.player->transform().SetPosition({0, 1, 5});
    world.Run(2);
    EXPECT_FALSE(herbRef);
    EXPECT_EQ(world.quests->questProgress[3], 1);
}

TEST(QuestProgress, KillCountersCountOnlyTheBodiesOfTheirMonsterKind) {
    QuestRig world;
    // Builds a template object, not a live one, so a counter runs only for the bodies instantiated
    // from it below.
    auto body = [&](const char* name, int questId) {
        GameObject& t = world.CreateTemplateObject(name);
        t.AddComponent<game::QuestProgressiveC>().questId = questId;
        return Prefab(&t, name);
    };
    const Prefab goblinBody = body("GoblinBody", 2), batBody = body("BatBody", 4);
    world.quests->AddQuest(2);
    world.quests->AddQuest(4);
    // Four goblins and one bat, mixed, so a counter that ignored its quest id would disturb both
    // totals.
    for (const Prefab* b : {&goblinBody, &batBody, &goblinBody, &goblinBody, &goblinBody})
        world.Instantiate(*b, {0, 0, 0}, quat(1, 0, 0, 0));
    world.Run(1);
    EXPECT_EQ(world.quests->questProgress[2], 3) << "four goblins, but the quest asks for three";
    EXPECT_EQ(world.quests->questProgress[4], 1);
    EXPECT_EQ(world.log().Count("Quest Slot = 0"), 4u);
}

struct PropCase {
    game::SpawmQType by;
    int progress;  // the quest's counter; -1: the quest is not taken
    // The lowest counter at which the prop acts, inclusive: with 5, a counter of 4 does nothing
    // and a counter of 5 acts.
    int progressAbove;
    bool acts;
};

TEST(QuestProp, ActsOnItsObjectOnlyWhileItsQuestIsInRange) {
    const std::vector<PropCase> cases = {
        {game::SpawmQType::Instantiate, 0, 0, true},  {game::SpawmQType::Instantiate, -1, 0, false},
        {game::SpawmQType::Instantiate, 4, 5, false}, {game::SpawmQType::Instantiate, 5, 5, true},
        {game::SpawmQType::Active, 1, 0, true},       {game::SpawmQType::Deactivate, 1, 0, true},
        {game::SpawmQType::Destroy, 1, 0, true},      {game::SpawmQType::Destroy, -1, 0, false},
    };
    for (const PropCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.by)) + " at " + std::to_string(c.progress));
        QuestRig world;
        // Raises the quest's target to 5, so the counters 4 and 5 used in the cases do not go
        // beyond it.
        world.database->questData[1].finishProgress = 5;
        if (c.progress >= 0) {
            world.quests->AddQuest(1);
            world.quests->questProgress[1] = c.progress;
        }
        GameObject& rock = world.CreateObject("Rockfall");
        // The rock starts inactive only in the Active case. Otherwise switching it on would change
        // nothing that the test could see.
        rock.SetActive(c.by != game::SpawmQType::Active);
        ObjectRef rockRef = &rock;
        GameObject& propObject = world.CreateObject("Prop");
        propObject.transform().SetPosition({3, 0, 7});
        auto& prop = propObject.AddComponent<game::SpawnFromQuestC>();
        prop.questId = 1;
        // The rock is both the source for a copy and the object that gets switched or destroyed,
        // so one setup serves all four kinds.
        prop.spawnObject = Prefab(&rock, "Rockfall");
        prop.progressAbove = c.progressAbove;
        prop.by = c.by;
        world.Run(1);
        switch (c.by) {
            case game::SpawmQType::Instantiate:
                // The original rock is counted too: 2 means that one copy was made, 1 that none
                // was. Being fatal, the check also guards the index 1 below.
                ASSERT_EQ(world.ObjectsNamed("Rockfall").size(), c.acts ? 2u : 1u);
                if (c.acts) {
                    // The copy appears at the prop's position, not at that of the rock it was
                    // copied from.
                    EXPECT_EQ(world.ObjectsNamed("Rockfall")[1]->transform().position(), vec3(3, 0, 7));
                }
                break;
            case game::SpawmQType::Active:
                EXPECT_EQ(rock.activeSelf(), c.acts);
                break;
            case game::SpawmQType::Deactivate:
                EXPECT_EQ(rock.activeSelf(), !c.acts);
                break;
            case game::SpawmQType::Destroy:
                // The reference turns false when the rock is destroyed, hence the negation: it
                // must still hold when the prop does not act.
                EXPECT_EQ(static_cast<bool>(rockRef), !c.acts);
                break;
        }
    }
}

}  // namespace
