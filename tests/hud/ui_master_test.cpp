// The HUD master: what it makes when the player enters, one window at a time from the keys,
// the skill tree's refresh on opening, and every window gone when the player dies.

#include <gtest/gtest.h>

#include "combat/SkillWindowC.h"
#include "engine/app/Application.h"
#include "engine/gui/Canvas.h"
#include "engine/input/Input.h"
#include "hud/HealthBarCanvasC.h"
#include "hud/SkillTreeCanvasC.h"
#include "hud/StatusWindowCanvasC.h"
#include "hud/UiMasterC.h"
#include "status/StatusC.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::TestWorld;

namespace {

// Builds a player that carries a status, a skill window component and a HUD master, gives the
// master its templates, and then drives it by key presses and single frame steps. `status` and
// `master` stay null until Enter or EnterWithEveryWindow has run, so each test calls one of them
// first.
class UiMaster : public ::testing::Test {
protected:
    UiMaster() { input = &world.AddSubsystem<Input>(world, InputBindings{}); }

    /// A template object named `name` with a canvas and the component C.
    template <class C>
    Prefab Template(const std::string& name) {
        GameObject& t = world.CreateTemplateObject(name);
        t.AddComponent<ui::Canvas>();
        t.AddComponent<C>();
        return Prefab(&t, name);
    }

    /// The player with a status and a HUD master over the templates set by `setUp`.
    template <class F>
    void Enter(F setUp) {
        // The player stays inactive until `setUp` has filled the template fields; otherwise the
        // master could start with empty ones and make no windows.
        player.SetActive(false);
        player.SetTag("Player");
        status = &player.AddComponent<game::StatusC>();
        player.AddComponent<game::SkillWindowC>();
        master = &player.AddComponent<game::UiMasterC>();
        setUp(*master);
        player.SetActive(true);
        world.Step(kFrame);
    }

    // Each template has its own object name, and the death test looks the windows up by these five
    // names, so the two lists must stay in step.
    void EnterWithEveryWindow() {
        Enter([&](game::UiMasterC& m) {
            m.eventSystemPrefab = Prefab(&world.CreateTemplateObject("Events"), "Events");
            m.healthBarPrefab = Template<game::HealthBarCanvasC>("Hud");
            m.statusWindowPrefab = Template<game::StatusWindowCanvasC>("StatusWindow");
            m.skillWindowPrefab = Template<game::SkillTreeCanvasC>("SkillWindow");
            m.inventoryPrefab = Prefab(&world.CreateTemplateObject("Inventory"), "Inventory");
        });
    }

    // Presses a key and steps one frame, so the master has handled the press by the time the test
    // looks at the windows.
    void Key(const char* key) {
        input->PressKey(key);
        world.Step(kFrame);
    }

    // Tests the reference before using it, so a window that was not made counts as not shown
    // instead of being dereferenced.
    bool Shown(const ObjectRef& window) const { return window && window->activeSelf(); }

    TestWorld world;
    Input* input = nullptr;
    GameObject& player = world.CreateObject("Hero");
    game::StatusC* status = nullptr;
    game::UiMasterC* master = nullptr;
};

TEST_F(UiMaster, MakesEveryWindowHiddenAndHandsThemThePlayer) {
    EnterWithEveryWindow();
    // Shown is false for a missing window too, so existence is asserted before the hidden check
    // can mean anything. The component lookups below also dereference these references.
    ASSERT_TRUE(master->ev && master->hp && master->st && master->sk && master->inv);
    EXPECT_FALSE(Shown(master->st) || Shown(master->sk) || Shown(master->inv));
    EXPECT_TRUE(Shown(master->hp));
    EXPECT_EQ(master->hp->GetComponent<game::HealthBarCanvasC>()->player.get(), &player);
    EXPECT_EQ(master->st->GetComponent<game::StatusWindowCanvasC>()->player.get(), &player);
    EXPECT_EQ(master->sk->GetComponent<game::SkillTreeCanvasC>()->player.get(), &player);
}

TEST_F(UiMaster, OpensOneWindowAtATimeAndPausesWhileOneIsOpen) {
    EnterWithEveryWindow();
    Key("c");
    EXPECT_TRUE(Shown(master->st));
    EXPECT_EQ(world.time().timeScale, 0);
    Key("i");  // closes the status window, opens the inventory
    EXPECT_FALSE(Shown(master->st));
    EXPECT_TRUE(Shown(master->inv));
    // Switching windows must not let time run again: the status window's closing and the
    // inventory's opening together leave the scale at 0.
    EXPECT_EQ(world.time().timeScale, 0);
    Key("k");
    EXPECT_FALSE(Shown(master->inv));
    EXPECT_TRUE(Shown(master->sk));
    // The key that opened a window also closes it, and with no window left the clock runs and the
    // pointer is locked again.
    Key("k");
    EXPECT_FALSE(Shown(master->sk));
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(input->cursorLockState(), CursorLockMode::Locked);
}

TEST_F(UiMaster, ClosingAWindowLeavesThePointerFreeWhileTheTouchControlsShow) {
    // Set before the player enters. With the same open and close as in other tests, this flag is
    // what makes the pointer end up free rather than locked.
    world.AddSubsystem<Application>().touchControls = true;  // a desktop showing them
    EnterWithEveryWindow();
    Key("c");
    Key("c");
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(input->cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(input->cursorVisible());
}

TEST_F(UiMaster, OpeningTheSkillWindowRefreshesTheTree) {
    EnterWithEveryWindow();
    auto* tree = master->sk->GetComponent<game::SkillTreeCanvasC>();
    game::SkillSlot slot;
    slot.skillId = 1;
    slot.unlockLevel = 3;
    slot.locked = true;
    tree->skillSlots = {slot};
    // The three calls open, close and open again, because the tree refreshes on opening. The first
    // opening finds the level below 3 and keeps the slot locked; the level then rises to 3 while
    // the window is closed, and the last opening unlocks it.
    master->OnOffSkillMenu();
    EXPECT_TRUE(tree->skillSlots[0].locked);
    master->OnOffSkillMenu();
    status->level = 3;
    master->OnOffSkillMenu();
    EXPECT_FALSE(tree->skillSlots[0].locked);
}

TEST_F(UiMaster, AMissingTemplateLeavesItsKeyWithoutEffect) {
    Enter([&](game::UiMasterC& m) { m.statusWindowPrefab = Template<game::StatusWindowCanvasC>("StatusWindow"); });
    EXPECT_FALSE(master->inv || master->sk || master->hp || master->ev);
    Key("i");
    Key("k");
    // A key without a window must not pause the game, since there would be nothing on screen to
    // close. The direct call below checks the same for callers that bypass the keys.
    EXPECT_EQ(world.time().timeScale, 1);
    master->OnOffInventoryMenu();
    EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(UiMaster, ThePlayersDeathRemovesEveryWindow) {
    EnterWithEveryWindow();
    Key("c");
    status->OnDamage(100000, 0);
    world.Run(2);
    // The list includes windows that are hidden at the moment of death, and the event system,
    // which no key toggles.
    for (const char* name : {"Events", "Hud", "StatusWindow", "SkillWindow", "Inventory"})
        EXPECT_TRUE(world.ObjectsNamed(name).empty()) << name;
}

}  // namespace
