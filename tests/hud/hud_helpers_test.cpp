// The small HUD helpers: the tip picture, the minimap toggle and draggable panels.

#include <gtest/gtest.h>

#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "hud/DragUiC.h"
#include "hud/MinimapOnOffC.h"
#include "hud/ShowTipC.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::MakeIcon;
using testing_support::TestWorld;

namespace {

// Runs each helper in a small world with real Input and Gui subsystems: a test presses a key or
// moves the pointer, steps a frame, then reads the Gui's record or the object's state.
class HudHelpers : public ::testing::Test {
protected:
    // Includes the frame that handles the press, so callers can check the result at once.
    void Key(const char* key) {
        input.PressKey(key);
        world.Step(kFrame);
    }

    TestWorld world;
    // Both references are bound while the fixture is built, so world has to stay declared above
    // them.
    Input& input = world.AddSubsystem<Input>(world, InputBindings{});
    Gui& gui = world.AddSubsystem<Gui>(world);
};

TEST_F(HudHelpers, TheTipShowsFromTheStartAndHTogglesIt) {
    auto& tip = world.CreateObject("Tip").AddComponent<game::ShowTipC>();
    tip.tip = MakeIcon("Help");
    world.Step(kFrame);
    const GuiRecordEntry* shown = gui.record().FindByPicture("Help");
    ASSERT_NE(shown, nullptr);
    // 340 + 300 = 640: the picture ends at the right edge of the 640 pixel wide screen.
    EXPECT_EQ(shown->rect, (Rect{340, 45, 300, 264}));
    Key("h");
    EXPECT_FALSE(tip.show);
    EXPECT_EQ(gui.record().FindByPicture("Help"), nullptr);
    Key("h");
    EXPECT_NE(gui.record().FindByPicture("Help"), nullptr);
}

TEST_F(HudHelpers, MSwitchesTheMinimapCameraAndDoesNothingWithoutOne) {
    GameObject& holder = world.CreateObject("Minimap");
    auto& toggle = holder.AddComponent<game::MinimapOnOffC>();
    world.Step(kFrame);
    Key("m");  // no camera set: nothing to switch, nothing breaks
    GameObject& camera = world.CreateObject("MinimapCamera");
    toggle.minimapCam = &camera;
    Key("m");
    EXPECT_FALSE(camera.activeSelf());
    holder.SendMessage("OnOffCamera");
    EXPECT_TRUE(camera.activeSelf());
}

TEST_F(HudHelpers, ADraggedPanelKeepsItsPivotUnderThePointer) {
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<ui::Canvas>();
    GameObject& panelObject = world.CreateObject("Panel");
    panelObject.transform().SetParent(&root.transform());
    auto& panel = panelObject.AddComponent<ui::Panel>();
    panel.color = {0, 0, 0, 1};
    // With a centred pivot at (100, 100) the panel covers x 0 to 200 and y 50 to 150 from the top,
    // so the grab at (20, 60) lands on it.
    panel.rect = {ui::UiAnchor::TopLeft, {100, 100}, {200, 100}, {0.5f, 0.5f}};
    panelObject.AddComponent<game::DragUiC>();
    world.Step(kFrame);
    // Grab the panel near its corner and drag: the pivot (its centre) jumps under the pointer.
    input.MovePointer({20, 480 - 60});
    input.FeedMouseButton(0, true);
    world.Step(kFrame);
    // The pointer counts y from the bottom and the panel from the top: 480 - 250 = 230 is the same
    // height as 250 in the check.
    input.MovePointer({300, 480 - 250});
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(panel.screenRect().Center(), vec2(300, 250));
    input.FeedMouseButton(0, false);
    world.Step(kFrame);
}

}  // namespace
