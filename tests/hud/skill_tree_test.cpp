// The canvas skill tree: unlock rules, learning with skill points, the buttons' states, the
// shortcut panel and the tooltip.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "combat/AttackTriggerC.h"
#include "combat/SkillDataC.h"
#include "combat/SkillWindowC.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "engine/render/Texture.h"
#include "hud/SkillButtonCanvasC.h"
#include "hud/SkillTreeCanvasC.h"
#include "status/StatusC.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SkillButtonCanvasC;
using game::SkillSlot;
using game::SkillTreeCanvasC;
using testing_support::kFrame;
using testing_support::MakeIcon;
using testing_support::TestWorld;

namespace {

/// A player with a skill window over a database of five skills, and a tree canvas whose slot 0
/// is skill 1 (free at level 1) and slot 1 is skill 2 (needs skill 1), each with a button.
class SkillTree : public ::testing::Test {
protected:
    // Builds the whole tree by hand but leaves it closed, so a test can still change levels,
    // points or slots before Open wakes the components.
    SkillTree() {
        gui = &world.AddSubsystem<Gui>(world);
        auto& data = db.AddComponent<game::SkillDataC>();
        // A skill's id is its index here, so ids 1 to 5 need six entries. Entry 0 is left as it
        // is, because 0 marks an empty shortcut slot.
        data.skill.resize(6);
        for (int id = 1; id < 6; ++id) {
            data.skill[id].skillName = "Skill" + std::to_string(id);
            // Each skill has its own cost, so a copied skill can be recognised by it: 10 means
            // skill 1.
            data.skill[id].manaCost = 10 * id;
        }
        status = &player.AddComponent<game::StatusC>();
        attack = &player.AddComponent<game::AttackTriggerC>();
        window = &player.AddComponent<game::SkillWindowC>();
        window->database = &db;

        // Has to come before the components are added, or the tree could wake without its player,
        // slots and texts.
        canvasObject.SetActive(false);
        canvasObject.AddComponent<ui::Canvas>();
        tree = &canvasObject.AddComponent<SkillTreeCanvasC>();
        tree->player = &player;
        // Slots are counted from 0 and skill ids from 1, so slot 0 holds skill 1. The clicks take
        // a slot index, while the conditions and the skill window take skill ids.
        tree->skillSlots = {SlotOf(1, {}, 1), SlotOf(2, {1}, 1)};
        GameObject& points = Child(canvasObject, "Points");
        tree->skillPointText = &points.AddComponent<ui::Text>();
        GameObject& panel = Child(canvasObject, "ShortcutPanel");
        panel.AddComponent<ui::Panel>().rect.size = {120, 40};
        panel.SetActive(false);
        tree->shortcutPanel = &panel;
        // Kept in slot order, so that an index into this list is also the button's buttonId.
        buttons = {&Button(0, "Icon1"), &Button(1, "Icon2")};
    }

    // The conditions are skill ids, not slot indexes. A slot starts locked, so each unlock a test
    // sees was made by the tree's own check.
    static SkillSlot SlotOf(int id, std::vector<int> conditions, int level) {
        SkillSlot s;
        s.skillId = id;
        s.unlockConditionId = std::move(conditions);
        s.unlockLevel = level;
        s.locked = true;
        return s;
    }
    GameObject& Child(GameObject& parent, const std::string& name) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&parent.transform());
        return o;
    }
    // Each button gets an icon with its own name next to the shared "Locked" one, so the sprite's
    // name alone tells which state is drawn.
    SkillButtonCanvasC& Button(int id, const std::string& icon) {
        GameObject& o = Child(canvasObject, "Button" + std::to_string(id));
        o.AddComponent<ui::Button>();
        auto& button = o.AddComponent<SkillButtonCanvasC>();
        button.buttonId = id;
        button.iconImageObj = &o.AddComponent<ui::Image>();
        button.icon = MakeIcon(icon);
        button.iconLocked = MakeIcon("Locked");
        return button;
    }
    // Waking the canvas is what makes the tree read the player's skills again, so a test reopens
    // it by deactivating the canvas and calling this a second time.
    void Open() {
        canvasObject.SetActive(true);
        world.Step(kFrame);
    }
    const ui::Image& ImageOf(int button) const { return *buttons[button]->iconImageObj; }

    TestWorld world;
    Gui* gui = nullptr;
    // The object references are made from world while the fixture is built, so world has to stay
    // the first member.
    GameObject& db = world.CreateObject("SkillDatabase");
    GameObject& player = world.CreateObject("Hero");
    game::StatusC* status = nullptr;
    game::AttackTriggerC* attack = nullptr;
    game::SkillWindowC* window = nullptr;
    GameObject& canvasObject = world.CreateObject("SkillTreeCanvas");
    SkillTreeCanvasC* tree = nullptr;
    std::vector<SkillButtonCanvasC*> buttons;
};

// --- unlocking -------------------------------------------------------------------------------

struct UnlockCase {
    // Both lists hold skill ids: conditions is what the slot asks for, learned is what the player
    // has been given.
    int unlockLevel;
    std::vector<int> conditions;
    int playerLevel;
    std::vector<int> learned;
    bool unlocks;
};

class SkillTreeUnlock : public SkillTree, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(SkillTreeUnlock, NeedsTheLevelAndEverySkillItDependsOn) {
    const UnlockCase& k = GetParam();
    // Replaces the fixture's two slots with the one under test. The canvas stays closed, so the
    // rule is called directly and no opening has run it before.
    tree->skillSlots = {SlotOf(5, k.conditions, k.unlockLevel)};
    status->level = k.playerLevel;
    for (int id : k.learned) window->AddSkill(id);
    tree->CheckUnlockSkill();
    EXPECT_EQ(tree->skillSlots[0].locked, !k.unlocks);
}

// Level 4 of 5 fails even with both skills, and level 5 fails with skill 3 alone, so level and
// skills are both needed. Reaching the level exactly is enough. With no conditions the level alone
// decides: 1 of 1 unlocks, 1 of 2 does not.
INSTANTIATE_TEST_SUITE_P(Rules, SkillTreeUnlock,
                         ::testing::Values(UnlockCase{5, {3, 4}, 4, {3, 4}, false},
                                           UnlockCase{5, {3, 4}, 5, {3}, false}, UnlockCase{5, {3, 4}, 5, {3, 4}, true},
                                           UnlockCase{1, {}, 1, {}, true}, UnlockCase{2, {}, 1, {}, false}));

TEST_F(SkillTree, AnUnlockedSlotNeverLocksAgain) {
    Open();
    ASSERT_FALSE(tree->skillSlots[0].locked);
    // Level 0 is below the slot's unlock level of 1, so a check that worked the state out anew
    // would lock the slot again.
    status->level = 0;
    tree->CheckUnlockSkill();
    EXPECT_FALSE(tree->skillSlots[0].locked);
}

// A button shows its state in two ways: a locked slot swaps the sprite and keeps full colour,
// while an open but unlearned one shows its own icon at half brightness.
TEST_F(SkillTree, OpeningTheTreeShowsLockedAndAvailableButtons) {
    Open();
    EXPECT_EQ(ImageOf(0).sprite.name(), "Icon1");
    EXPECT_FLOAT_EQ(ImageOf(0).color.r, 0.5f);  // available, not learned: gray
    EXPECT_EQ(ImageOf(1).sprite.name(), "Locked");
    EXPECT_FLOAT_EQ(ImageOf(1).color.r, 1.0f);
}

TEST_F(SkillTree, SkillsLearnedByLevelShowAsLearnedTheNextTimeTheTreeOpens) {
    Open();
    canvasObject.SetActive(false);
    // Gives the skill past the tree while it is closed, so the slot's learned flag can only be
    // brought up to date by the next opening.
    window->AddSkill(1);
    Open();
    EXPECT_TRUE(tree->skillSlots[0].learned);
    EXPECT_FLOAT_EQ(ImageOf(0).color.r, 1.0f);
}

// --- learning --------------------------------------------------------------------------------

TEST_F(SkillTree, LearningPaysThePointsAndUpdatesTheSkillItUnlocks) {
    status->skillPoint = 1;
    Open();
    // The one point pays for skill 1, and skill 1 is the only condition slot 1 was still missing
    // at level 1. Both buttons are redrawn within the click, as no frame is stepped before the
    // checks.
    tree->ButtonSkillClick(0);
    EXPECT_EQ(status->skillPoint, 0);
    EXPECT_TRUE(window->HaveSkill(1));
    EXPECT_TRUE(window->showSkillLearned);
    EXPECT_EQ(window->showSkillName, "Skill1");
    EXPECT_TRUE(tree->skillSlots[0].learned);
    EXPECT_FALSE(tree->skillSlots[1].locked);
    EXPECT_FLOAT_EQ(ImageOf(0).color.r, 1.0f);
    EXPECT_EQ(ImageOf(1).sprite.name(), "Icon2");  // from the locked sprite to the gray icon
    EXPECT_FLOAT_EQ(ImageOf(1).color.r, 0.5f);
    // The points text is only checked after another frame, unlike the buttons above.
    world.Step(kFrame);
    EXPECT_EQ(tree->skillPointText->text, "0");
}

// The slot is unlocked by opening, so the missing point is the only reason for the refusal.
TEST_F(SkillTree, WithoutEnoughPointsNothingChangesButTheLog) {
    status->skillPoint = 0;
    Open();
    tree->ButtonSkillClick(0);
    EXPECT_FALSE(window->HaveSkill(1));
    EXPECT_EQ(status->skillPoint, 0);
    EXPECT_FALSE(window->showSkillLearned);
    EXPECT_TRUE(world.log().Contains("Not enough Skill Point"));
}

TEST_F(SkillTree, ALockedSkillCannotBeLearnedByItsButton) {
    // With five points to spend, only the lock can stop the click.
    status->skillPoint = 5;
    Open();
    tree->ButtonSkillClick(1);
    EXPECT_FALSE(window->HaveSkill(2));
    EXPECT_EQ(status->skillPoint, 5);
    tree->LearnSkill(1);  // the direct call skips the checks
    EXPECT_TRUE(window->HaveSkill(2));
    // 5 - 1 = 4: the direct call skips the lock but still pays the point.
    EXPECT_EQ(status->skillPoint, 4);
}

// --- shortcut panel --------------------------------------------------------------------------

TEST_F(SkillTree, ALearnedSkillOpensThePanelAtThePointerAndSlotTwoTakesIt) {
    // Learned before the tree opens, so the click on slot 0 offers a shortcut in place of learning
    // the skill.
    window->AddSkill(1);
    Open();
    gui->input().pointer = {200, 150};
    world.Step(kFrame);
    tree->ButtonSkillClick(0);
    EXPECT_EQ(tree->buttonSelect, 0);
    ASSERT_TRUE(tree->shortcutPanel->activeSelf());
    // The panel was only just activated, so a frame is run before its place is read. It is centred
    // on the pointer, hence the half sizes in the checks.
    world.Step(kFrame);
    const Rect r = tree->shortcutPanel->GetComponent<ui::Panel>()->screenRect();
    EXPECT_NEAR(r.x + r.width / 2, 200, 0.5f);
    EXPECT_NEAR(r.y + r.height / 2, 150, 0.5f);
    // Takes the skill chosen by the click, remembered in buttonSelect, and puts it in the middle
    // one of three shortcuts: {0, 1, 0}. The attack component gets the skill's data too, seen by
    // its cost of 10.
    tree->SetSlot(1);
    EXPECT_FALSE(tree->shortcutPanel->activeSelf());
    EXPECT_EQ(window->skill, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(attack->skill[1].manaCost, 10);
}

TEST_F(SkillTree, ClosingResumesTheGameAndHidesTheCanvas) {
    Open();
    // Set by hand, as a pausing window would leave it. Without this the time scale would be 1
    // before CloseMenu ran.
    world.time().timeScale = 0;
    tree->CloseMenu();
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(canvasObject.activeSelf());
}

// --- tooltip ---------------------------------------------------------------------------------

TEST_F(SkillTree, TheTooltipShowsTheSkillAndFollowsThePointer) {
    GameObject& tip = Child(canvasObject, "Tooltip");
    // The pivot is the tooltip's top left corner, so x and y of its screen rectangle are the point
    // where it was placed: 7 pixels right of the pointer at (300, 200).
    tip.AddComponent<ui::Panel>().rect = {ui::UiAnchor::MiddleCenter, {0, 0}, {100, 60}, {0, 0}};
    GameObject& name = Child(tip, "Name");
    SkillButtonCanvasC& button = *buttons[0];
    button.tooltip = &tip;
    button.tooltipName = &name.AddComponent<ui::Text>();
    button.skillName = "Fireball";
    tip.SetActive(false);
    Open();
    // Nothing in the fixture sets skillTree, so the button has to have found its tree by itself.
    EXPECT_EQ(button.skillTree.get(), tree);
    gui->input().pointer = {300, 200};
    button.ShowSkillTooltip();
    world.Run(2);
    EXPECT_EQ(button.tooltipName->text, "Fireball");
    const Rect r = tip.GetComponent<ui::Panel>()->screenRect();
    EXPECT_NEAR(r.x, 307, 0.5f);
    EXPECT_NEAR(r.y, 200, 0.5f);
    button.HideTooltip();
    EXPECT_FALSE(tip.activeSelf());
}

}  // namespace
