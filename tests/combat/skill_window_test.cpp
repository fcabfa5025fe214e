// The skill database and the player's skill window: learning, level rewards, shortcut slots and
// the legacy window.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/AttackTriggerC.h"
#include "combat/SkillDataC.h"
#include "combat/SkillWindowC.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "status/StatusC.h"
#include "support/GuiSupport.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SkillSetting;
using game::SkillWindowC;
using testing_support::kFrame;
using testing_support::MakeIcon;
using testing_support::TestWorld;

namespace {

/// A player with status, attack controller and skill window, and a database of six skills
/// (id 0 the empty record) whose fields tell them apart.
class SkillWindow : public ::testing::Test {
protected:
    // The hero stays inactive while its components are added and linked, and is switched on only
    // once attackPoint and database are set. The closing Step runs one frame, so each test begins
    // with components that have already started.
    SkillWindow() {
        input = &world.AddSubsystem<Input>(world, InputBindings{});
        gui = &world.AddSubsystem<Gui>(world);
        auto& data = db.AddComponent<game::SkillDataC>();
        // Six records give the ids 0 to 5. The loop begins at 1, so record 0 keeps its default
        // fields and serves as the empty skill.
        data.skill.resize(6);
        for (int id = 1; id < 6; ++id) {
            SkillSetting& s = data.skill[id];
            s.skillName = "Skill" + std::to_string(id);
            s.description = "About " + std::to_string(id);
            s.icon = MakeIcon("Icon" + std::to_string(id));
            s.skillPrefab = world.GetTemplate("CombatTestCarrier");
            s.skillAnimation = game::MakeClip("Cast" + std::to_string(id), 0.5f);
            // Cost and times grow with the id, so a single number tells which record reached a
            // slot: a manaCost of 20 means id 2, and 50 means id 5.
            s.manaCost = 10 * id;
            s.castTime = 0.1f * id;
            s.skillDelay = 0.05f * id;
            s.sendMsg = "Msg" + std::to_string(id);
            s.whileAttack = game::whileAtk::WalkFree;
        }
        player.SetActive(false);
        player.AddComponent<game::StatusC>();
        attack = &player.AddComponent<game::AttackTriggerC>();
        attack->attackPoint = &player;
        window = &player.AddComponent<SkillWindowC>();
        window->database = &db;
        player.SetActive(true);
        world.Step(kFrame);
    }
    // A test may end with the window open and timeScale at 0, so the clock is set running again
    // before the world is torn down.
    void TearDown() override { world.time().timeScale = 1; }

    const SkillSetting& Record(int id) { return db.GetComponent<game::SkillDataC>()->skill[id]; }
    // The two spaces after "Learned" belong to the text being looked for; with one space the line
    // would not be found.
    bool LineShown(const std::string& name) { return testing_support::Shows(world, "You Learned  " + name); }

    // The world must be declared before db and player: members are initialised in order of
    // declaration, and both references come from CreateObject on this world.
    TestWorld world;
    Input* input = nullptr;
    Gui* gui = nullptr;
    GameObject& db = world.CreateObject("SkillDatabase");
    GameObject& player = world.CreateObject("Hero");
    game::AttackTriggerC* attack = nullptr;
    SkillWindowC* window = nullptr;
};

// --- learning --------------------------------------------------------------------------------

struct AddCase {
    std::vector<int> before;
    int id;
    std::vector<int> after;
    // Expected value of showSkillLearned after the call; in the cases below it is true just where
    // the id was newly stored.
    bool announced;
};

class AddSkill : public SkillWindow, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddSkill, StoresInTheFirstFreePositionUnlessAnEarlierOneHoldsIt) {
    // Replacing the list also sets its capacity: with three positions, all taken, a new id has
    // nowhere to go.
    window->skillListSlot = GetParam().before;
    window->AddSkill(GetParam().id);
    world.Step(kFrame);
    EXPECT_EQ(window->skillListSlot, GetParam().after);
    EXPECT_EQ(window->showSkillLearned, GetParam().announced);
}

// In the first case position 1 is free and comes before the 5 at position 2, so the scan stores a
// second 5 without ever reaching the old one. With {3, 4, 0, 0} and id 3 the scan meets the 3
// first and leaves the list alone. Adding id 0 changes nothing and announces nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, AddSkill,
    ::testing::Values(AddCase{{3, 0, 5, 0}, 5, {3, 5, 5, 0}, true},  // the scan stops at the first gap
                      AddCase{{3, 4, 0, 0}, 3, {3, 4, 0, 0}, false}, AddCase{{3, 4, 0, 0}, 2, {3, 4, 2, 0}, true},
                      AddCase{{1, 2, 3}, 4, {1, 2, 3}, false},  // full
                      AddCase{{1, 0, 0}, 0, {1, 0, 0}, false}));

TEST_F(SkillWindow, AnIdTheDatabaseLacksIsRefusedWithALogLine) {
    window->AddSkill(42);
    // The window's own list has nine positions, all 0 until something is learned; the refused id
    // must not take one of them.
    EXPECT_EQ(window->skillListSlot, std::vector<int>(9, 0));
    EXPECT_TRUE(world.log().Contains("skill id 42 is not in the skill database"));
}

TEST_F(SkillWindow, TheLearnedLineShowsForTenAndAHalfSecondsFromTheFirstSkill) {
    window->AddSkill(1);
    world.RunFor(5.0);
    EXPECT_TRUE(LineShown("Skill1"));
    // The second skill changes the name in the line but does not restart the clock. 5.0 s, one
    // frame and 5.4 s stay just below 10.5 s, and a further 0.2 s passes it; with a restarted
    // clock the line would still be showing.
    window->AddSkill(2);
    world.Step(kFrame);
    EXPECT_TRUE(LineShown("Skill2"));
    world.RunFor(5.4);
    EXPECT_TRUE(window->showSkillLearned);
    world.RunFor(0.2);
    EXPECT_FALSE(window->showSkillLearned);
    EXPECT_FALSE(LineShown("Skill2"));
}

TEST_F(SkillWindow, LearningByLevelWalksTheTableInOrder) {
    // Each row is {level, skill id}. Level 5 takes the rows for 1 and 5, so the limit is inclusive
    // and earlier levels are taught as well; the row for level 10 is left out.
    window->learnSkill = {{1, 2}, {5, 4}, {10, 5}};
    window->LearnSkillByLevel(5);
    EXPECT_EQ(window->skillListSlot, (std::vector<int>{2, 4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SkillWindow, ALevelUpTeachesTheSkillsOfTheNewLevel) {
    window->learnSkill = {{2, 3}, {4, 5}};
    auto* status = player.GetComponent<game::StatusC>();
    // Gaining exactly maxExp is enough for level 2. The test calls no learning method of the
    // window: the level-up itself must reach it and teach row {2, 3}, while {4, 5} waits.
    status->gainEXP(status->maxExp);
    EXPECT_EQ(status->level, 2);
    EXPECT_TRUE(window->HaveSkill(3));
    EXPECT_FALSE(window->HaveSkill(5));
}

// --- shortcut slots --------------------------------------------------------------------------

TEST_F(SkillWindow, AssigningCopiesTheNineCastingFieldsButNotTheNameOrDescription) {
    window->skillListSlot = {4, 2, 0};
    // The second argument is a position in skillListSlot, not a skill id: position 0 holds 4, so
    // slot 1 receives skill 4. AssignSkillByID takes the id itself.
    window->AssignSkill(1, 0);
    EXPECT_EQ(window->skill, (std::vector<int>{0, 4, 0}));
    const SkillSetting& slot = attack->skill[1];
    const SkillSetting& record = Record(4);
    EXPECT_EQ(slot.manaCost, record.manaCost);
    EXPECT_EQ(slot.skillPrefab, record.skillPrefab);
    EXPECT_EQ(slot.skillAnimation.name(), record.skillAnimation.name());
    EXPECT_EQ(slot.icon.name(), record.icon.name());
    EXPECT_EQ(slot.sendMsg, record.sendMsg);
    EXPECT_EQ(slot.castEffect, record.castEffect);
    EXPECT_FLOAT_EQ(slot.castTime, record.castTime);
    EXPECT_FLOAT_EQ(slot.skillDelay, record.skillDelay);
    EXPECT_EQ(slot.whileAttack, record.whileAttack);
    // Record 4 holds "Skill4" and "About 4", so the empty texts show that these two fields stay
    // behind in the database. Code that needs them has to look them up by the id kept in
    // window->skill.
    EXPECT_EQ(slot.skillName, "");
    EXPECT_EQ(slot.description, "");
}

TEST_F(SkillWindow, OneSkillMayFillTwoSlotsAndBothCastIt) {
    window->AssignSkillByID(0, 2);
    window->AssignSkillByID(2, 2);
    EXPECT_EQ(window->skill, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(attack->skill[0].manaCost, 20);
    EXPECT_EQ(attack->skill[2].manaCost, 20);
    attack->TriggerSkill(2);
    // One second outlasts skill 2's cast time of 0.2 s and its delay of 0.1 s. The mana falls by
    // 20, from 100 to 80, so the cast is paid for once although two slots hold the skill.
    world.RunFor(1.0);
    EXPECT_EQ(player.GetComponent<game::StatusC>()->mana, 80);
}

TEST_F(SkillWindow, PuttingTheEmptySkillInASlotMakesItUnusable) {
    window->AssignSkillByID(1, 3);
    // Id 0 is a valid argument here, not an error: it copies the empty record over skill 3, and
    // the slot is left without a prefab to cast.
    window->AssignSkillByID(1, 0);
    EXPECT_EQ(window->skill[1], 0);
    EXPECT_FALSE(attack->skill[1].skillPrefab);
}

TEST_F(SkillWindow, AssignAllRebuildsTheControllersSlotsFromTheIds) {
    // Writing the ids directly leaves the attack controller as it was; AssignAllSkill then copies
    // the record for each id, 0 included, so the middle slot comes out empty.
    window->skill = {5, 0, 1};
    window->AssignAllSkill();
    EXPECT_EQ(attack->skill[0].manaCost, 50);
    EXPECT_FALSE(attack->skill[1].skillPrefab);
    EXPECT_EQ(attack->skill[2].manaCost, 10);
}

TEST_F(SkillWindow, BadSlotsAndPositionsChangeNothingAndSaySo) {
    // One call for each kind of bad argument: slot 3 when the slots are 0 to 2, position 9 when
    // the positions are 0 to 8, and id 99 when the records are 0 to 5. Each must leave ids and
    // controller untouched and write its own log line.
    window->AssignSkillByID(3, 1);
    window->AssignSkill(0, 9);
    window->AssignSkillByID(0, 99);
    EXPECT_EQ(window->skill, (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(attack->skill[0].skillPrefab);
    EXPECT_TRUE(world.log().Contains("no shortcut slot 3"));
    EXPECT_TRUE(world.log().Contains("no position 9"));
    EXPECT_TRUE(world.log().Contains("skill id 99"));
}

// The fixture has already run its first frame, so this test builds its own world: autoAssignSkill,
// the ids and windowRect must be in place before the components start.
TEST(SkillWindowStart, AutoAssignRebuildsTheSlotsOnStart) {
    TestWorld world;
    GameObject& db = world.CreateObject("SkillDatabase");
    db.AddComponent<game::SkillDataC>().skill[2].manaCost = 33;
    GameObject& player = world.CreateObject("Hero");
    auto& attack = player.AddComponent<game::AttackTriggerC>();
    auto& window = player.AddComponent<SkillWindowC>();
    window.database = &db;
    window.skill = {0, 2, 0};
    window.autoAssignSkill = true;
    window.windowRect = {10, 20, 360, 185};
    world.Step(kFrame);
    EXPECT_EQ(attack.skill[1].manaCost, 33);
    // The starting rectangle is remembered as the window's home, which ResetPosition later returns
    // to.
    EXPECT_EQ(window.originalRect.x, 10);
}

// --- the legacy window -----------------------------------------------------------------------

TEST_F(SkillWindow, OpeningPausesAndClosingResumes) {
    window->OnOffMenu();
    EXPECT_TRUE(window->menu);
    EXPECT_TRUE(window->shortcutPage);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(input->cursorVisible());
    window->OnOffMenu();
    EXPECT_FALSE(window->menu);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(input->cursorLockState(), CursorLockMode::Locked);
}

TEST_F(SkillWindow, ItDoesNotOpenWhileAnotherWindowHoldsThePause) {
    // A timeScale of 0 while this window is closed means that something else paused the game.
    // Opening now would let this window's closing end a pause it does not own.
    world.time().timeScale = 0;
    window->OnOffMenu();
    EXPECT_FALSE(window->menu);
    EXPECT_EQ(world.time().timeScale, 0);
}

TEST_F(SkillWindow, TheKeyKOpensAndClosesItWithTheLegacyInterface) {
    window->useLegacyUi = true;
    input->PressKey("k");
    world.Step(kFrame);
    EXPECT_TRUE(window->menu);
    // The first frame handles the key and sets menu; one more frame is run before the drawn text
    // is looked up.
    world.Step(kFrame);
    EXPECT_TRUE(testing_support::Shows(world, "Skill"));
    // The game is paused at this point, so the key must still be read while timeScale is 0, or the
    // window could not be closed again.
    input->PressKey("k");
    world.Step(kFrame);
    EXPECT_FALSE(window->menu);
    EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(SkillWindow, PickingASlotThenASkillFromTheListPutsItThere) {
    window->skillListSlot = {2, 5, 0};
    window->OnOffMenu();
    world.Step(kFrame);
    // The third slot's button (empty record: no icon) sits at (230, 45) in the window.
    const Rect w = window->windowRect;
    // The 40 added each way moves the click from the button's corner to a point inside it.
    gui->InjectClick({w.x + 230 + 40, w.y + 45 + 40});
    world.Run(3);
    ASSERT_TRUE(window->skillListPage);
    // The clicked slot is remembered while the list page is up, so that the skill picked next
    // lands in slot 2.
    EXPECT_EQ(window->skillSelect, 2);
    EXPECT_TRUE(testing_support::Shows(world, "Skill5"));
    EXPECT_TRUE(testing_support::Shows(world, "MP : 50"));
    const GuiRecordEntry* icon = gui->record().FindByPicture("Icon5");
    ASSERT_NE(icon, nullptr);
    // The icon in the skill's row is the button that picks it. Clicking its centre returns to the
    // shortcut page and fills both the id list and the controller's slot.
    gui->InjectClick({icon->rect.x + icon->rect.width / 2, icon->rect.y + icon->rect.height / 2});
    world.Run(3);
    EXPECT_TRUE(window->shortcutPage);
    EXPECT_EQ(window->skill, (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(attack->skill[2].manaCost, 50);
}

TEST_F(SkillWindow, TheSkillListOffersOnlyLearnedSkillsInAWindowThatFitsTheScreen) {
    window->skillListSlot.assign(16, 0);
    window->skillListSlot[0] = 2;
    window->skillListSlot[1] = 5;
    window->OnOffMenu();
    // The two page flags are switched together by hand, which brings up the list without a click
    // on a slot.
    window->shortcutPage = false;
    window->skillListPage = true;
    world.Step(kFrame);
    EXPECT_TRUE(testing_support::Shows(world, "Skill2"));
    EXPECT_TRUE(testing_support::Shows(world, "MP : 50"));
    // A row for a free position would show the empty record's cost of 0.
    EXPECT_FALSE(testing_support::Shows(world, "MP : 0")) << "free positions are no rows";
    EXPECT_FALSE(testing_support::Shows(world, "2")) << "one page needs no page buttons";
    const GuiRecordEntry* list = gui->record().Find({.kind = GuiKind::Window, .text = "Skill"});
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->rect.y + list->rect.height, 480);
    EXPECT_GE(list->rect.height, 60 + 2 * 60) << "both rows inside";
}

TEST_F(SkillWindow, ALongSkillListPagesByPageMultiplyWithItsPageButtonsOnScreen) {
    // Ten learned entries at eight rows a page: the first page ends with the 5 at index 7, and the
    // second holds only the last 1 and 2. That is why "Skill5" must vanish after the page change.
    window->skillListSlot = {1, 2, 3, 1, 2, 3, 4, 5, 1, 2, 0, 0, 0, 0, 0, 0};
    window->windowRect = {140, 200, 360, 185};
    window->OnOffMenu();
    window->shortcutPage = false;
    window->skillListPage = true;
    world.Step(kFrame);
    EXPECT_TRUE(testing_support::Shows(world, "Skill5")) << "the first page holds eight rows";
    const GuiRecordEntry* list = gui->record().Find({.kind = GuiKind::Window, .text = "Skill"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rect.y, -65) << "a window placed low moves up until the page buttons show";
    ASSERT_TRUE(testing_support::ClickText(world, "2"));
    // The field page is an offset into the list rather than a page number: button "2" sets it to
    // pageMultiply and button "1" back to 0.
    EXPECT_EQ(window->page, window->pageMultiply);
    world.Step(kFrame);
    EXPECT_TRUE(testing_support::Shows(world, "Skill1"));
    EXPECT_TRUE(testing_support::Shows(world, "Skill2"));
    EXPECT_FALSE(testing_support::Shows(world, "Skill5"));
    ASSERT_TRUE(testing_support::ClickText(world, "1")) << "the way back stays while on page two";
    EXPECT_EQ(window->page, 0);
}

TEST_F(SkillWindow, AnEmptySkillListSaysSo) {
    window->OnOffMenu();
    window->shortcutPage = false;
    window->skillListPage = true;
    world.Step(kFrame);
    EXPECT_TRUE(testing_support::Shows(world, "No skills learned yet"));
    EXPECT_FALSE(testing_support::Shows(world, "MP : 0"));
}

TEST_F(SkillWindow, AWindowDraggedOffScreenComesHome) {
    window->windowRect = {700, 80, 360, 185};
    window->originalRect = {360, 80, 360, 185};
    window->ResetPosition();
    EXPECT_EQ(window->windowRect.x, 360);
    // At x -60 a window 360 wide still has 300 on screen, so it stays where it was put; only the
    // one at 700 was sent back to x 360.
    window->windowRect = {-60, 100, 360, 185};
    window->ResetPosition();
    EXPECT_EQ(window->windowRect.x, -60);
}

}  // namespace
