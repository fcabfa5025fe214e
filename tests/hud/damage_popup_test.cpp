// The floating text over a character that was hit: its life and where it is drawn.

#include <gtest/gtest.h>

#include "common/PopupText.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "hud/DamagePopupC.h"
#include "support/CombatKit.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::TestWorld;

namespace {

// Makes popups through the game's own ShowPopup and follows them through their short life. Show
// narrows the result to the component under test and gives null when no popup was made, so callers
// that need the popup check the pointer. The tests then step the world and read the popup's
// height, or the label it left in the GUI record. The pointer is good only while the popup lives.
game::DamagePopupC* Show(TestWorld& world, const Prefab& popup, vec3 position, std::string text) {
    return dynamic_cast<game::DamagePopupC*>(game::ShowPopup(world, popup, position, {}, std::move(text)));
}

TEST(Popups, ATemplateWithoutPopupTextShowsNothingAndSaysSo) {
    TestWorld world;
    GameObject& plain = world.CreateObject("Plain");
    // The object serves as its own template. It has no popup component, so the call must return
    // null and leave a reason in the log.
    EXPECT_EQ(game::ShowPopup(world, Prefab(&plain, "Plain"), {0, 0, 0}, {}, "5"), nullptr);
    EXPECT_TRUE(world.log().Contains("has no DamagePopupC"));
}

TEST(Popups, RiseTwoPixelsPerStepAndGoAfterHalfASecond) {
    TestWorld world;
    game::DamagePopupC* popup = Show(world, world.GetTemplate("CombatTestPopup"), {1, 2, 3}, "37");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->damage, "37");
    world.Step(kFrame);
    EXPECT_EQ(popup->glide, 52);
    world.RunFor(0.3);
    const int risen = popup->glide;
    // How many fixed steps fit into 0.3 seconds depends on where the frames fall, so 9 to 11 are
    // allowed, which puts the height between 70 and 74.
    EXPECT_GE(risen, 52 + 2 * 9);
    EXPECT_LE(risen, 52 + 2 * 11);
    // Together with the frames before it this comes to more than 0.55 seconds, past the half
    // second of life, so the popup must not be touched from here on.
    world.RunFor(0.25);
    EXPECT_TRUE(world.ObjectsNamed("CombatTestPopup").empty());
}

TEST(Popups, DrawAboveTheProjectedPointOnlyInFrontOfTheCamera) {
    TestWorld world;
    Gui& gui = world.AddSubsystem<Gui>(world);
    GameObject& eye = world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    const Camera& camera = eye.AddComponent<Camera>();
    const Prefab popup = world.GetTemplate("CombatTestPopup");
    game::DamagePopupC* front = Show(world, popup, {0, 0, 5}, "37");
    Show(world, popup, {0, 0, -5}, "behind");
    world.Step(kFrame);
    const vec3 projected = camera.WorldToScreenPoint({0, 0, 5});
    EXPECT_EQ(front->targetScreenPosition, projected);
    const GuiRecordEntry* label = gui.record().FindByText("37");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, GuiKind::Label);
    EXPECT_FLOAT_EQ(label->rect.x, projected.x - 6);
    // Screen points count up from the bottom and GUI rectangles down from the top, hence the
    // subtraction. With a height of 480 and a point at 240 the label starts at 480 - 240 - 52 =
    // 188, where 52 is the rise after one step.
    EXPECT_FLOAT_EQ(label->rect.y, gui.screenHeight() - projected.y - 52);
    EXPECT_FLOAT_EQ(label->rect.width, 200);
    // A point behind the camera can still project to a place on the screen, so the popup has to
    // check the depth itself.
    EXPECT_EQ(gui.record().FindByText("behind"), nullptr);
}

}  // namespace
