// Status points and the two status windows: the spending rule, the canvas window's texts and
// up buttons, and the immediate-mode window's buttons, pausing and home position.

#include <gtest/gtest.h>

#include "common/WindowPause.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "hud/StatusPoints.h"
#include "hud/StatusWindowC.h"
#include "hud/StatusWindowCanvasC.h"
#include "status/StatusC.h"
#include "support/GuiSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::TestWorld;

namespace {

// A snapshot of the values that a point might change. Comparing all of them at once also catches a
// stat that moved when it should have stayed.
struct Stats {
    int atk, def, matk, mdef, maxHealth, maxMana, totalMaxHealth, totalMaxMana, addAtk, addMatk, points;
    bool operator==(const Stats&) const = default;
};

// The values are matched to the fields by position. All of them are ints, so a swapped pair would
// compile without a warning and compare the wrong stats: keep this order the same as in Stats.
Stats Read(const game::StatusC& s) {
    return {s.atk,          s.def,    s.matk,    s.mdef,       s.maxHealth, s.maxMana, s.totalMaxHealth,
            s.totalMaxMana, s.addAtk, s.addMatk, s.statusPoint};
}

struct SpendCase {
    int statusId;
    Stats after;
};

class SpendingAPoint : public ::testing::TestWithParam<SpendCase> {};

// Starts from four stats of 10 and one point, then spends twice with the same id. The second call
// finds no points, so it must return false and leave the whole snapshot as it was.
TEST_P(SpendingAPoint, RaisesItsStatAndRecomputesTheTotals) {
    TestWorld world;
    auto& status = world.CreateObject("Hero").AddComponent<game::StatusC>();
    status.atk = status.def = status.matk = status.mdef = 10;
    status.statusPoint = 1;
    // Works out the totals and the add values from the raw stats, so that the first snapshot is
    // already settled and any later difference comes from the spending.
    status.CalculateStatus();
    ASSERT_EQ(Read(status), (Stats{10, 10, 10, 10, 100, 100, 100, 100, 10, 10, 1}));
    EXPECT_TRUE(game::SpendStatusPoint(status, GetParam().statusId));
    EXPECT_EQ(Read(status), GetParam().after);
    EXPECT_FALSE(game::SpendStatusPoint(status, GetParam().statusId));  // none left
    EXPECT_EQ(Read(status), GetParam().after);
}

// Id 0 raises atk and with it addAtk. Id 1 raises def and adds 5 to health, 100 to 105. Id 2
// raises matk with addMatk and adds 3 to mana, 100 to 103. Id 3 raises mdef alone. In each case
// the point count goes from 1 to 0.
INSTANTIATE_TEST_SUITE_P(EachStat, SpendingAPoint,
                         ::testing::Values(SpendCase{0, {11, 10, 10, 10, 100, 100, 100, 100, 11, 10, 0}},
                                           SpendCase{1, {10, 11, 10, 10, 105, 100, 105, 100, 10, 10, 0}},
                                           SpendCase{2, {10, 10, 11, 10, 100, 103, 100, 103, 10, 11, 0}},
                                           SpendCase{3, {10, 10, 10, 11, 100, 100, 100, 100, 10, 10, 0}}));

TEST(SpendingAPoint, AnUnknownStatSpendsNothing) {
    TestWorld world;
    auto& status = world.CreateObject("Hero").AddComponent<game::StatusC>();
    status.statusPoint = 3;
    // The ids -1 and 4 lie just outside the valid range of 0 to 3. Three points are there to
    // spend, so only the id can be the reason for refusing.
    for (int id : {-1, 4, 99}) EXPECT_FALSE(game::SpendStatusPoint(status, id));
    EXPECT_EQ(status.statusPoint, 3);
}

class CanvasStatusWindow : public ::testing::Test {
protected:
    // The window is never told its player: it has to find the object tagged "Player" itself, which
    // a later test checks. The frame at the end lets it do so before a test begins.
    CanvasStatusWindow() {
        player.SetTag("Player");
        status = &player.AddComponent<game::StatusC>();
        status->characterName = "Aria";
        window.AddComponent<ui::Canvas>();
        canvas = &window.AddComponent<game::StatusWindowCanvasC>();
        canvas->charName = &Element<ui::Text>("Name");
        canvas->nextLv = &Element<ui::Text>("Next");
        canvas->stPoint = &Element<ui::Text>("Points");
        canvas->totalDef = &Element<ui::Text>("TotalDef");
        canvas->totalAtk = &Element<ui::Text>("TotalAtk");
        canvas->defUpButton = &Element<ui::Button>("DefUp");
        canvas->atkUpButton = &Element<ui::Button>("AtkUp");
        world.Step(kFrame);
    }

    // Makes a child of the window that carries one canvas element. The child is an object of its
    // own, so an up button can be hidden without hiding anything else.
    template <class T>
    T& Element(const std::string& name) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&window.transform());
        return o.AddComponent<T>();
    }

    TestWorld world;
    GameObject& player = world.CreateObject("Hero");
    GameObject& window = world.CreateObject("StatusWindow");
    game::StatusC* status = nullptr;
    game::StatusWindowCanvasC* canvas = nullptr;
};

// The missing experience is 100 - 30 = 70. The defence total adds the stat, the bonus and the
// buff: 5 + 4 + 3 = 12. For attack only addAtk is set, so its total is 17.
TEST_F(CanvasStatusWindow, ShowsTheMissingExperienceAndTotalsWithBuffs) {
    status->exp = 30;
    status->maxExp = 100;
    status->def = 5;
    status->addDef = 4;
    status->buffDef = 3;
    status->addAtk = 17;
    world.Step(kFrame);
    EXPECT_EQ(canvas->player.get(), &player);
    EXPECT_EQ(canvas->charName->text, "Aria");
    EXPECT_EQ(canvas->nextLv->text, "70");
    EXPECT_EQ(canvas->totalDef->text, "(12)");
    EXPECT_EQ(canvas->totalAtk->text, "(17)");
}

TEST_F(CanvasStatusWindow, SpendingTheLastPointOnDefHidesTheUpButtons) {
    status->statusPoint = 1;
    // The up buttons follow the points once a frame, so they need this step to appear and the
    // later one to disappear.
    world.Step(kFrame);
    EXPECT_TRUE(canvas->defUpButton->gameObject().activeSelf());
    canvas->UpgradeStatus(1);
    world.Step(kFrame);
    // Def starts at 0 here, so one point makes it 1 and lifts the health from 100 to 105. With no
    // points left both buttons go, not only the one for the stat that was raised.
    EXPECT_EQ(status->def, 1);
    EXPECT_EQ(status->maxHealth, 105);
    EXPECT_EQ(status->totalMaxHealth, 105);
    EXPECT_EQ(canvas->stPoint->text, "0");
    EXPECT_FALSE(canvas->defUpButton->gameObject().activeSelf());
    EXPECT_FALSE(canvas->atkUpButton->gameObject().activeSelf());
    canvas->UpgradeStatus(1);  // nothing left
    EXPECT_EQ(status->def, 1);
}

TEST_F(CanvasStatusWindow, CloseMenuResumesAndHides) {
    // Pauses first, so that a time scale of 1 afterwards proves that closing resumed the game.
    game::PauseForWindow(world);
    window.SendMessage("CloseMenu");
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(window.activeSelf());
}

// The window is a separate object and doesn't go with the player. It has to notice the loss and
// remove itself, and two frames are allowed for that.
TEST_F(CanvasStatusWindow, RemovesItselfOnceThePlayerIsGone) {
    world.Destroy(&player);
    world.Run(2);
    EXPECT_TRUE(world.ObjectsNamed("StatusWindow").empty());
}

class LegacyStatusWindow : public ::testing::Test {
protected:
    // This window sits on the player itself, beside the stats it shows. The step lets it settle
    // its home rectangle before a test moves or opens it.
    LegacyStatusWindow() {
        status = &player.AddComponent<game::StatusC>();
        window = &player.AddComponent<game::StatusWindowC>();
        world.Step(kFrame);
    }

    /// Presses the "+" of stat `stat` (window at its home rectangle).
    void PressPlus(int stat) {
        const Rect& w = window->windowRect;
        // The buttons are 25 pixels square in rows 30 apart. For stat 2 the top is 70 + 60 = 130
        // below the window's, so with the window at (180, 170) the click lands at (392.5, 312.5).
        gui.InjectClick(Rect{w.x + 200, w.y + 70 + 30.0f * stat, 25, 25}.Center());
        world.Run(2);
    }

    TestWorld world;
    Gui& gui = world.AddSubsystem<Gui>(world);
    GameObject& player = world.CreateObject("Hero");
    game::StatusC* status = nullptr;
    game::StatusWindowC* window = nullptr;
};

TEST_F(LegacyStatusWindow, OpensPausedAndDrawsThePlusButtonsOnlyWithPointsLeft) {
    window->OnOffMenu();
    world.Step(kFrame);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(testing_support::Shows(world, "Status"));
    EXPECT_TRUE(testing_support::Shows(world, "Next LV"));
    EXPECT_FALSE(testing_support::Shows(world, "+"));
    // The window is already open, so the buttons have to follow the points from frame to frame and
    // not be fixed at opening.
    status->statusPoint = 2;
    world.Step(kFrame);
    EXPECT_TRUE(testing_support::Shows(world, "+"));
    // Row 2 is matk: it goes from 0 to 1, mana rises by 3 to 103 and one of the two points is
    // used.
    PressPlus(2);
    EXPECT_EQ(status->matk, 1);
    EXPECT_EQ(status->totalMaxMana, 103);
    EXPECT_EQ(status->statusPoint, 1);
    ASSERT_TRUE(testing_support::ClickText(world, "X"));
    EXPECT_FALSE(window->show);
    EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(LegacyStatusWindow, DoesNotOpenOverAnotherPausingWindow) {
    // The game is already paused when the menu is asked for, so the window must stay closed.
    game::PauseForWindow(world);
    window->OnOffMenu();
    EXPECT_FALSE(window->show);
}

TEST_F(LegacyStatusWindow, OpeningBringsAWindowDraggedOffScreenHome) {
    EXPECT_EQ(window->originalRect, (Rect{180, 170, 240, 320}));
    // x 900 is past the right edge of the 640 pixel wide screen, where the window couldn't be
    // reached to drag it back.
    window->windowRect = {900, 170, 240, 320};
    window->OnOffMenu();
    EXPECT_EQ(window->windowRect, window->originalRect);
}

}  // namespace
