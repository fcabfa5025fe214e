// The HUD's bars: fill fractions, the canvas bars gliding in real time, the immediate-mode bars'
// widths, and the canvas HUD leaving with the player.

#include <gtest/gtest.h>

#include "common/WindowPause.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "hud/BarFill.h"
#include "hud/HealthBarC.h"
#include "hud/HealthBarCanvasC.h"
#include "status/StatusC.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::MakeIcon;
using testing_support::TestWorld;

namespace {

// Checks the bars from the plain fraction up to what reaches the screen. The table of cases feeds
// the fraction function alone. One fixture then wires a canvas HUD to a tagged player and watches
// its images and texts change, and the other does the same for the immediate-mode HUD through the
// GUI record. Both change the player's status, step the world and compare, so a change shows only
// after a frame.
struct FillCase {
    int value, maximum;
    float fraction;
};

class BarFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(BarFill, IsTheValueOverTheMaximumAndEmptyForAZeroMaximum) {
    EXPECT_FLOAT_EQ(game::BarFraction(GetParam().value, GetParam().maximum), GetParam().fraction);
}

// The fraction is 60 / 120 = 0.5 in the ordinary case. The last three cases have a maximum of zero
// or below, where a division would give no usable fill, so the answer must be 0 whatever the value
// is.
INSTANTIATE_TEST_SUITE_P(Cases, BarFill,
                         ::testing::Values(FillCase{120, 120, 1}, FillCase{60, 120, 0.5f}, FillCase{0, 120, 0},
                                           FillCase{0, 0, 0}, FillCase{30, 0, 0}, FillCase{30, -5, 0}));

/// A player with a status and a canvas HUD with every element.
class CanvasHud : public ::testing::Test {
protected:
    // The player gets its tag and every element is assigned before the first step, because the HUD
    // looks for the player by tag and the test leaves its player field unset.
    CanvasHud() {
        player.SetTag("Player");
        status = &player.AddComponent<game::StatusC>();
        hud.AddComponent<ui::Canvas>();
        bar = &hud.AddComponent<game::HealthBarCanvasC>();
        bar->hpBar = &Element<ui::Image>("Hp");
        bar->mpBar = &Element<ui::Image>("Mp");
        bar->expBar = &Element<ui::Image>("Exp");
        bar->hpText = &Element<ui::Text>("HpText");
        bar->mpText = &Element<ui::Text>("MpText");
        bar->lvText = &Element<ui::Text>("Lv");
        world.Step(kFrame);
    }

    // Makes a child of the HUD with one component of the type asked for, so
    // Element<ui::Image>("Hp") returns the image that the bar will fill.
    template <class T>
    T& Element(const std::string& name) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&hud.transform());
        return o.AddComponent<T>();
    }

    /// Seconds of frames until the health bar reaches `target`, at most `limit`.
    double SecondsUntilHealthBar(float target, double limit = 3) {
        double t = 0;
        // The exact comparison works because the glide stops on the target itself. A bar that
        // overshot or stopped short would run into the limit, and the time returned would then
        // fail the test.
        while (bar->hpBar->fillAmount != target && t < limit) {
            world.Step(kFrame);
            t += kFrame;
        }
        return t;
    }

    TestWorld world;
    GameObject& player = world.CreateObject("Hero");
    GameObject& hud = world.CreateObject("Hud");
    game::StatusC* status = nullptr;
    game::HealthBarCanvasC* bar = nullptr;
};

TEST_F(CanvasHud, FindsThePlayerByTagAndShowsTheTextsAtOnce) {
    EXPECT_EQ(bar->player.get(), &player);
    status->health = 40;
    status->level = 7;
    status->exp = 25;
    world.Step(kFrame);
    EXPECT_EQ(bar->hpText->text, "40/100");
    EXPECT_EQ(bar->mpText->text, "100/100");
    EXPECT_EQ(bar->lvText->text, "7");
    // 25 of 100 is reached in a single step, so the experience bar does not glide as the health
    // bar does.
    EXPECT_FLOAT_EQ(bar->expBar->fillAmount, 0.25f);
}

TEST_F(CanvasHud, TheHealthBarGlidesAtOneBarPerSecondAlsoWhilePaused) {
    bar->hpBar->fillAmount = 0.1f;
    game::PauseForWindow(world);
    const double filling = SecondsUntilHealthBar(1.0f);
    // At one full bar per second the way from 0.1 to 1.0 takes 0.9 seconds. The world is paused
    // all the while, so the glide has to run on real time.
    EXPECT_NEAR(filling, 0.9, 2 * kFrame);
    EXPECT_EQ(bar->hpBar->fillAmount, 1.0f);  // never past the target
    status->health = 10;
    world.Step(kFrame);
    EXPECT_EQ(bar->hpText->text, "10/100");
    // One frame moves the bar only a little, while the text beside it already shows the new
    // health.
    EXPECT_GT(bar->hpBar->fillAmount, 0.9f);
    EXPECT_NEAR(SecondsUntilHealthBar(0.1f), 0.9, 2 * kFrame);
}

TEST_F(CanvasHud, ZeroMaximaShowEmptyBars) {
    status->totalMaxHealth = status->totalMaxMana = status->maxExp = 0;
    // Long enough for a full bar to glide down to empty, which takes one second.
    world.RunFor(1.5);
    EXPECT_EQ(bar->hpBar->fillAmount, 0);
    EXPECT_EQ(bar->mpBar->fillAmount, 0);
    EXPECT_EQ(bar->expBar->fillAmount, 0);
}

TEST_F(CanvasHud, RemovesItselfOnceThePlayerIsGone) {
    world.Destroy(&player);
    // The HUD needs a frame to notice that the player is gone and to be removed itself.
    world.Run(2);
    EXPECT_TRUE(world.ObjectsNamed("Hud").empty());
}

class LegacyHud : public ::testing::Test {
protected:
    // Same order as in the canvas fixture: tag and pictures first, then the frame in which the HUD
    // finds the player and draws.
    LegacyHud() {
        player.SetTag("Player");
        status = &player.AddComponent<game::StatusC>();
        GameObject& o = world.CreateObject("Hud");
        bar = &o.AddComponent<game::HealthBarC>();
        bar->hpBar = MakeIcon("HpBar");
        bar->mpBar = MakeIcon("MpBar");
        bar->expBar = MakeIcon("ExpBar");
        bar->maxHpBar = MakeIcon("Frame");
        world.Step(kFrame);
    }

    Rect Drawn(std::string_view picture) const {
        const GuiRecordEntry* e = gui.record().FindByPicture(picture);
        // A picture that was not drawn gives a rectangle of -1s, which matches none of the
        // expected ones, so the test fails with a readable value instead of following a null
        // pointer.
        return e ? e->rect : Rect{-1, -1, -1, -1};
    }

    TestWorld world;
    Gui& gui = world.AddSubsystem<Gui>(world);
    GameObject& player = world.CreateObject("Hero");
    game::StatusC* status = nullptr;
    game::HealthBarC* bar = nullptr;
};

TEST_F(LegacyHud, AFullBarIsBarMultiplyTimesAHundredPixels) {
    EXPECT_FLOAT_EQ(bar->hptext, 160);
    EXPECT_EQ(Drawn("HpBar"), (Rect{152, 48, 160, 19}));
    EXPECT_EQ(Drawn("Frame"), (Rect{20, 20, 310, 115}));
    status->mana = 50;
    status->exp = 25;
    world.Step(kFrame);
    // A full bar is 160 pixels wide, so 50 of 100 mana gives 80 and 25 of 100 experience gives 40.
    EXPECT_EQ(Drawn("MpBar"), (Rect{152, 71, 80, 19}));
    EXPECT_EQ(Drawn("ExpBar"), (Rect{152, 94, 40, 8}));
    EXPECT_TRUE(gui.record().IsShown("100/100"));
    EXPECT_TRUE(gui.record().IsShown("50/100"));
    EXPECT_TRUE(gui.record().IsShown("1"));
}

TEST_F(LegacyHud, ZeroMaximaDrawEmptyBars) {
    // Only the maxima are cleared. Health itself stays at 100, which is why the text reads "100/0"
    // while the bar has no width.
    status->totalMaxHealth = status->totalMaxMana = status->maxExp = 0;
    world.Step(kFrame);
    for (const char* empty : {"HpBar", "MpBar", "ExpBar"})
        EXPECT_EQ(gui.record().FindByPicture(empty), nullptr) << empty;  // no width, nothing shows
    EXPECT_EQ(Drawn("Frame").width, 310);
    EXPECT_TRUE(gui.record().IsShown("100/0"));
}

}  // namespace
