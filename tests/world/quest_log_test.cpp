// The quest log: taking, progressing, finishing and cancelling quests, its slots and its window.

#include <gtest/gtest.h>

#include <functional>

#include "support/GuiSupport.h"
#include "world/QuestRig.h"

using testing_support::QuestRig;
using Slots = std::vector<int>;

namespace {

// One row of the table below: the slots are written into a new log, the operation runs on it, and
// then its return value, the slots and one quest's counter are compared with the expected ones.
struct LogCase {
    const char* what;
    Slots slotsBefore;
    std::function<bool(game::QuestStatC&)> operation;
    // What the operation returns, and its sense depends on the method. For AddQuest, true means
    // the log was full, so a quest taken with success gives false. For Progress, true means the
    // counter went up.
    bool result;
    Slots slotsAfter;
    // Used as a direct index into questProgress, so it must be an id that has a counter.
    int quest;         // whose counter is checked
    int counterAfter;  // its counter after the operation
    // Text that must be logged exactly once. With nullptr the log is not looked at, so such a row
    // does not prove that nothing was logged.
    const char* logLine;
};

TEST(QuestLog, TakesProgressesFinishesAndCancelsAsTheTableSays) {
    const std::vector<LogCase> cases = {
        {"taking fills the first empty slot",
         {3, 0, 0, 0, 0},
         [](auto& l) { return l.AddQuest(5); },
         false,
         {3, 5, 0, 0, 0},
         5,
         0,
         nullptr},
        {"taking a quest already taken changes nothing",
         {3, 5, 0, 0, 0},
         [](auto& l) { return l.AddQuest(5); },
         false,
         {3, 5, 0, 0, 0},
         5,
         0,
         "You Already Accept this Quest"},
        {"taking into a log of five others reports it full",
         {1, 2, 3, 4, 5},
         [](auto& l) { return l.AddQuest(6); },
         true,
         {1, 2, 3, 4, 5},
         6,
         0,
         "Full"},
        {"progress raises an active quest",
         {3, 2, 0, 0, 0},
         [](auto& l) { return l.Progress(2); },
         true,
         {3, 2, 0, 0, 0},
         2,
         1,
         "Quest Slot = 1"},
        {"progress of a quest not taken is ignored",
         {3, 0, 0, 0, 0},
         [](auto& l) { return l.Progress(2); },
         false,
         {3, 0, 0, 0, 0},
         2,
         0,
         nullptr},
        {"finishing the quest in slot 1 packs the log",
         {3, 5, 7, 0, 0},
         [](auto& l) {
             // Clear adds 10 to the counter, here 0 + 10 = 10, and the quests behind the emptied
             // slot move up. The constant true just satisfies the table's signature, so the result
             // column says nothing about Clear.
             l.Clear(5);
             return true;
         },
         true,
         {3, 7, 0, 0, 0},
         5,
         10,
         "Quest Slot = 1"},
        {"finishing a quest not taken does nothing",
         {3, 0, 0, 0, 0},
         [](auto& l) {
             l.Clear(5);
             return true;
         },
         true,
         {3, 0, 0, 0, 0},
         5,
         0,
         nullptr},
        {"id 0 is no quest",
         {3, 0, 0, 0, 0},
         [](auto& l) { return l.AddQuest(0) || l.Progress(0) || l.CheckQuestSlot(0); },
         false,
         {3, 0, 0, 0, 0},
         0,
         0,
         nullptr},
        {"packing keeps the order",
         {0, 4, 0, 6, 2},
         [](auto& l) {
             l.SortQuest();
             return true;
         },
         true,
         {4, 6, 2, 0, 0},
         4,
         0,
         nullptr},
    };
    // A new rig for each row keeps counters and log lines of one case out of the next, which the
    // exact count of 1 relies on.
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.what);
        QuestRig world;
        // Writing the slots directly skips AddQuest and its checks, so a row can start from a log
        // with gaps such as {0, 4, 0, 6, 2}.
        world.quests->questSlot = c.slotsBefore;
        EXPECT_EQ(c.operation(*world.quests), c.result);
        EXPECT_EQ(world.Slots(), c.slotsAfter);
        EXPECT_EQ(world.quests->questProgress[c.quest], c.counterAfter);
        if (c.logLine) {
            EXPECT_EQ(world.log().Count(c.logLine), 1u);
        }
    }
}

TEST(QuestLog, ProgressStopsAtTheFinishValue) {
    QuestRig world;
    world.quests->AddQuest(1);
    int raised = 0;
    // Each true adds 1 to the sum. Quest 1 finishes at 5, so calls one to five raise the counter
    // and the sixth returns false and leaves it alone.
    for (int call = 0; call < 6; ++call) raised += world.quests->Progress(1);
    EXPECT_EQ(raised, 5);
    EXPECT_EQ(world.quests->questProgress[1], 5);
    EXPECT_EQ(world.quests->CheckQuestProgress(1), 5);
}

TEST(QuestLog, AFinishedQuestLeavesTheLogAndCannotBeTakenAgain) {
    QuestRig world;
    world.MakeReady(3);
    world.quests->Clear(3);
    EXPECT_EQ(world.quests->questProgress[3], 11) << "finish value 1 + 10";
    // The stored counter is 11, but a quest that has left the log reads as 0 here. IsCompleted is
    // what tells it apart from one never started.
    EXPECT_EQ(world.quests->CheckQuestProgress(3), 0);
    EXPECT_FALSE(world.quests->CheckQuestSlot(3));
    EXPECT_TRUE(world.quests->IsCompleted(3));
    // AddQuest also returns false when it succeeds, so the slot check and the log line that follow
    // are what prove the refusal.
    EXPECT_FALSE(world.quests->AddQuest(3));
    EXPECT_FALSE(world.quests->CheckQuestSlot(3)) << "a completed quest never returns to the log";
    EXPECT_EQ(world.log().Count("already completed"), 1u);
}

TEST(QuestLog, IdsOutsideTheCountersOrTheDatabaseAreRefusedWithALogLine) {
    QuestRig world;
    // Eight counters cover ids 0 to 7, which makes 8 the first id past the end.
    world.quests->questProgress.assign(8, 0);
    EXPECT_FALSE(world.quests->AddQuest(8));
    EXPECT_FALSE(world.quests->AddQuest(-1));
    EXPECT_EQ(world.Slots(), Slots(5, 0));
    EXPECT_EQ(world.log().Count("has no progress counter"), 2u);
    // With 20 counters id 12 passes the counter check, so the refusal has to come from the
    // database check.
    world.quests->questProgress.assign(20, 0);
    EXPECT_FALSE(world.quests->AddQuest(12));
    EXPECT_EQ(world.log().Count("is not in the quest database"), 1u);
    // A log restored with an id beyond the counters is read without going past them.
    world.quests->questProgress.assign(8, 0);
    // Set by hand because AddQuest would refuse 40. Reading, progressing and clearing must each
    // cope with it, and the slot is left as it was.
    world.quests->questSlot = {40, 0, 0, 0, 0};
    EXPECT_EQ(world.quests->CheckQuestProgress(40), 0);
    EXPECT_FALSE(world.quests->Progress(40));
    world.quests->Clear(40);
    EXPECT_EQ(world.Slots(), Slots({40, 0, 0, 0, 0}));
}

TEST(QuestLog, GrowsItsCountersToTheDatabaseKeepingThoseItHolds) {
    // Built without QuestRig because this case needs its own database of 30 entries and a log that
    // starts with just three counters.
    testing_support::GameplayWorld world;
    engine::GameObject& db = world.CreateObject("QuestDatabase");
    db.AddComponent<game::QuestDataC>().questData.assign(30, {});
    engine::GameObject& player = world.MakePlayer({0, 1, 0});
    auto& log = player.AddComponent<game::QuestStatC>();
    log.questDataBase = &db;
    log.questProgress = {0, 4, 11};
    // The database and the short counters have to be in place before this first frame, in which
    // the counters grow from 3 to 30.
    world.Run(1);
    ASSERT_EQ(log.questProgress.size(), 30u);
    EXPECT_EQ(log.questProgress[1], 4);
    EXPECT_EQ(log.questProgress[2], 11);
    // Counters restored shorter later on grow again when a quest beyond them is played.
    log.questProgress = {0, 4};
    // False means taken here, as the slot check shows. No frame runs in between, so AddQuest
    // itself must grow the counters from 2 back to 30.
    EXPECT_FALSE(log.AddQuest(25));
    EXPECT_TRUE(log.CheckQuestSlot(25));
    ASSERT_EQ(log.questProgress.size(), 30u);
    EXPECT_EQ(log.questProgress[1], 4);
}

class QuestLogWindow : public ::testing::Test {
protected:
    // Presses the log's key and runs two frames, after which callers can check both the menu flag
    // and the drawn text.
    void Toggle() {
        world.input->PressKey("q");
        world.Run(2);
    }
    QuestRig world;
};

TEST_F(QuestLogWindow, OpensWithQPausingTheGameAndShowsEachQuestWithItsProgress) {
    world.quests->AddQuest(2);
    world.quests->AddQuest(4);
    world.quests->Progress(2);
    Toggle();
    EXPECT_TRUE(world.quests->menu);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(testing_support::Shows(world, "Quest Log"));
    EXPECT_TRUE(testing_support::Shows(world, "Quest 2"));
    // The counter comes first and the finish value second: one Progress call on quest 2, which
    // needs 3.
    EXPECT_TRUE(testing_support::Shows(world, "Objective 2 (1 / 3)"));
    EXPECT_TRUE(testing_support::Shows(world, "Objective 4 (0 / 2)"));
    const engine::GuiRecordEntry* cancel = world.gui->record().FindByText("Cancel");
    ASSERT_NE(cancel, nullptr);
    // Rectangles on a 640 x 480 screen are virtual pixels: the first row's button.
    EXPECT_EQ(cancel->rect.x, 450);
    EXPECT_EQ(cancel->rect.y, 195);
    const engine::GuiRecordEntry* box = world.gui->record().FindByText("Quest Log");
    ASSERT_NE(box, nullptr);
    // Together with the next check this keeps the box's bottom edge between 466 and 480.
    EXPECT_LE(box->rect.y + box->rect.height, 480) << "the log box stays on the 640 x 480 screen";
    EXPECT_GE(box->rect.y + box->rect.height, 450 + 16) << "and holds the last row's objective line";
    ASSERT_TRUE(testing_support::ClickText(world, "X"));
    EXPECT_FALSE(world.quests->menu);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(QuestLogWindow, CancelDropsTheQuestToItsStartAndPacksTheLog) {
    world.quests->AddQuest(2);
    world.quests->AddQuest(4);
    world.quests->Progress(2);
    Toggle();
    // Both quests have a row, and the click lands on the first one, quest 2, so quest 4 moves into
    // slot 0.
    ASSERT_TRUE(testing_support::ClickText(world, "Cancel"));
    EXPECT_EQ(world.Slots(), Slots({4, 0, 0, 0, 0}));
    // Cancelling puts the counter back from 1 to 0, unlike Clear, which adds 10 and marks the
    // quest as completed. That is why it can be taken again below.
    EXPECT_EQ(world.quests->questProgress[2], 0);
    // The slots change with the click, but the drawn text has to be recorded again by a new frame
    // before it can be checked.
    world.Run(1);
    EXPECT_FALSE(testing_support::Shows(world, "Quest 2"));
    EXPECT_TRUE(testing_support::Shows(world, "Quest 4"));
    EXPECT_FALSE(world.quests->AddQuest(2)) << "it can be taken again";
    EXPECT_TRUE(world.quests->CheckQuestSlot(2));
}

TEST_F(QuestLogWindow, StaysShutWhileAnotherWindowHoldsTheGame) {
    // A time scale of 0 while the log is shut stands for another window's pause. Opening anyway
    // would let closing the log set the scale back to 1 under that window.
    world.time().timeScale = 0;
    Toggle();
    EXPECT_FALSE(world.quests->menu);
    // Called directly to show that the refusal holds without the key press too.
    world.quests->OnOffMenu();
    EXPECT_FALSE(world.quests->menu);
}

TEST_F(QuestLogWindow, DrawsOnlyTheRowsOfALogRestoredShorter) {
    // One slot instead of five: drawing has to follow the vector's real size, since a fixed count
    // of five rows would read past its end.
    world.quests->questSlot = {2};
    Toggle();
    EXPECT_TRUE(testing_support::Shows(world, "Quest 2"));
}

}  // namespace
