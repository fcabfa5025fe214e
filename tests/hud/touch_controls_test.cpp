// The touch controls: the joystick's thumb and touch pad, its layout on wide screens and its
// dead zone, the attack and skill buttons acting while held, the window buttons at the nine
// anchors, the immediate-mode button set, and several fingers at once.

#include <gtest/gtest.h>

#include "combat/AttackTriggerC.h"
#include "engine/app/Application.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiTexture.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "hud/AttackButtonC.h"
#include "hud/JumpButtonC.h"
#include "hud/MobileButtonGUIC.h"
#include "hud/MobileJoyStickC.h"
#include "hud/OpenGuiButtonC.h"
#include "hud/StatusWindowC.h"
#include "hud/UiMasterC.h"
#include "items/InventoryC.h"
#include "movement/MovementInput.h"
#include "movement/PlayerInputControllerC.h"
#include "movement/UnderwaterControllerC.h"
#include "status/StatusC.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"
#include "world/QuestStatC.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::MakeIcon;
using testing_support::TestWorld;

namespace {

// Both the swings and the skill casts of these tests spawn this template, so counting objects of
// this name counts the attacks made.
constexpr const char* kCarrier = "CombatTestCarrier";

class TouchControls : public ::testing::Test {
protected:
    // The player is put together while inactive, so the attack component wakes with its attack
    // point, prefab and combo in place. Three clips of 0.4 seconds make a full combo three
    // carriers over 1.2 seconds.
    TouchControls() {
        player.SetActive(false);
        player.SetTag("Player");
        player.AddComponent<game::StatusC>();
        attack = &player.AddComponent<game::AttackTriggerC>();
        attack->attackPoint = &player;
        attack->attackPrefab = world.GetTemplate(kCarrier);
        attack->attackCombo = {game::MakeClip("Swing1", 0.4f), game::MakeClip("Swing2", 0.4f),
                               game::MakeClip("Swing3", 0.4f)};
        player.SetActive(true);
        world.Step(kFrame);
    }

    /// A joystick whose thumb rests at `thumb` (bottom-left origin), over a background.
    game::MobileJoyStickC& Joystick(Rect thumb, bool touchPad = false) {
        GameObject& background = world.CreateObject("JoyBackground");
        // The background reaches 20 pixels past the thumb on each side: a thumb at {100, 100, 80,
        // 80} gets {80, 80, 120, 120}.
        background.AddComponent<GuiTexture>().pixelInset = {thumb.x - 20, thumb.y - 20, thumb.width + 40,
                                                            thumb.height + 40};
        GameObject& o = world.CreateObject("Joystick");
        auto& element = o.AddComponent<GuiTexture>();
        element.pixelInset = thumb;
        element.texture = MakeIcon("Thumb");
        auto& stick = o.AddComponent<game::MobileJoyStickC>();
        stick.touchPad = touchPad;
        stick.joyBackground = &background;
        // The stick works out its layout in this frame. Set the screen size before calling, and
        // build the stick by hand when one of its own layout fields has to be set first.
        world.Step(kFrame);
        return stick;
    }

    // Unlike Joystick, this doesn't step the world: set the button's fields first, then run a
    // frame, which gives it its place on the screen. The picture is named after the object, so a
    // changed texture can be told by its name.
    template <class C>
    C& Button(const std::string& name) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<GuiTexture>().texture = MakeIcon(name);
        return o.AddComponent<C>();
    }

    std::size_t Carriers() const { return world.ObjectsNamed(kCarrier).size(); }

    /// A finger of the platform's: down at `at`, then moved to `to` in the next frame.
    void FingerDownAndSlide(std::int64_t finger, vec2 at, vec2 to) {
        // The finger comes down in a frame of its own, so the stick takes it at the first point
        // and sees the second as a slide. It is left down: lift it with FeedFingerUp if the test
        // needs it gone.
        input.FeedFingerDown(finger, at);
        world.Step(kFrame);
        input.FeedFingerMotion(finger, to);
        world.Step(kFrame);
    }

    TestWorld world;
    // Declared after world, which it is made from. The constructor's body runs later still, so the
    // player's components wake with Input already there.
    Input& input = world.AddSubsystem<Input>(world, InputBindings{});
    GameObject& player = world.CreateObject("Hero");
    game::AttackTriggerC* attack = nullptr;
};

// The slide's end is in screen pixels, and the expected position is on the stick's own scale of -1
// to 1.
struct StickCase {
    vec2 to;  // where the finger slides, having come down on the thumb's centre (140, 140)
    vec2 position;
};

class JoystickThumb : public TouchControls, public ::testing::WithParamInterface<StickCase> {};

// The position is the distance from the thumb's centre divided by half its size, 40, and cut to -1
// to 1 on each axis. Sliding to (170, 130) gives 30 / 40 = 0.75 and -10 / 40 = -0.25. Lifting the
// finger must bring back both the zero position and the thumb's resting rectangle.
TEST_P(JoystickThumb, FollowsTheFingerWithinItsSquare) {
    game::MobileJoyStickC& stick = Joystick({100, 100, 80, 80});
    FingerDownAndSlide(7, {140, 140}, GetParam().to);
    EXPECT_TRUE(stick.IsFingerDown());
    EXPECT_NEAR(stick.position.x, GetParam().position.x, 1e-4f);
    EXPECT_NEAR(stick.position.y, GetParam().position.y, 1e-4f);
    input.FeedFingerUp(7, GetParam().to);
    world.Run(2);
    EXPECT_FALSE(stick.IsFingerDown());
    EXPECT_TRUE(world.log().Contains("Joystick Reset."));
    EXPECT_EQ(stick.position, vec2(0, 0));
    EXPECT_EQ(stick.gui->pixelInset, (Rect{100, 100, 80, 80}));
}

// The slide to (180, 100) gives a full 1 on both axes, so the limit is a square and not a circle.
// The slide to (400, 140) would be 260 / 40 = 6.5 and is cut to 1.
INSTANTIATE_TEST_SUITE_P(InsideOnTheEdgeAndOutside, JoystickThumb,
                         ::testing::Values(StickCase{{140, 140}, {0, 0}}, StickCase{{170, 130}, {0.75f, -0.25f}},
                                           StickCase{{180, 100}, {1, -1}}, StickCase{{400, 140}, {1, 0}},
                                           StickCase{{140, -50}, {0, -1}}));

TEST_F(TouchControls, AFingerBesideTheThumbDoesNotTakeTheJoystick) {
    game::MobileJoyStickC& stick = Joystick({100, 100, 80, 80});
    // The thumb ends at x 180 and its background at 200, so a finger that starts at 250 and moves
    // right touches neither.
    input.TouchAt({250, 140}, 0.2f, vec2(300, 140));
    world.RunFor(0.1);
    EXPECT_FALSE(stick.IsFingerDown());
    EXPECT_EQ(stick.position, vec2(0, 0));
}

// A pad measures from the point first touched, not from its centre, and divides by half its size,
// 100. The whole slide is 50 to the right, so x ends near 0.5, with about 0.25 halfway. It is 250
// upwards, which would be 2.5 and is cut to 1. The picture is fainter while no finger is on it.
TEST_F(TouchControls, ATouchPadReportsTheSlideFromWhereTheFingerCameDown) {
    game::MobileJoyStickC& stick = Joystick({0, 0, 200, 200}, true);
    EXPECT_EQ(stick.touchZone, (Rect{0, 0, 200, 200}));
    EXPECT_FLOAT_EQ(stick.gui->color.a, 0.025f);
    input.TouchAt({50, 50}, 1.0f, vec2(100, 300));
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(stick.gui->color.a, 0.15f);
    EXPECT_EQ(stick.fingerDownPos, vec2(50, 50));
    EXPECT_GT(stick.position.x, 0.2f);
    world.RunFor(0.45);
    EXPECT_NEAR(stick.position.x, 0.5f, 0.03f);  // almost at the end of the slide
    EXPECT_FLOAT_EQ(stick.position.y, 1);        // clamped
}

TEST_F(TouchControls, OnAWideScreenTheThumbStartsThreeHundredPixelsInAndTheBackgroundFollows) {
    // Has to come before the stick is made, since the helper's frame already lays it out.
    input.SetScreenSize({1280, 720});
    game::MobileJoyStickC& stick = Joystick({40, 40, 80, 80});
    EXPECT_EQ(stick.gui->pixelInset.x, 300);
    // The shift is 300 - 40 = 260, and the background moves by the same amount, from 20 to 280, so
    // it stays around the thumb.
    EXPECT_EQ(stick.LargScreenVar, 260);
    EXPECT_EQ(stick.joyBackground->GetComponent<GuiTexture>()->pixelInset.x, 20 + 260);
}

// The 300 pixels are now kept from the right edge: 1280 - 300 - 80 = 900. The thumb is also raised
// by 80, from 40 to 120. The stick is built here and not by the helper, because alignRightScreen
// has to be set before its first frame.
TEST_F(TouchControls, ARightAlignedJoystickIsMirroredAndRaisedOnWideScreens) {
    input.SetScreenSize({1280, 720});
    GameObject& o = world.CreateObject("AimStick");
    o.AddComponent<GuiTexture>().pixelInset = {40, 40, 80, 80};
    auto& stick = o.AddComponent<game::MobileJoyStickC>();
    stick.alignRightScreen = true;
    world.Step(kFrame);
    EXPECT_EQ(stick.gui->pixelInset, (Rect{1280 - 300 - 80, 40 + 80, 80, 80}));
}

// Both pushed and reported are shares of the thumb's full reach, with the sign giving the
// direction.
struct DeadZoneCase {
    bool normalize;
    float pushed, reported;
};

class JoystickDeadZone : public TouchControls, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(JoystickDeadZone, CutsSmallPushesAndRescalesTheRestWhenNormalized) {
    game::MobileJoyStickC& stick = Joystick({100, 100, 80, 80});
    // Set after the stick's first frame, so the dead zone has to be read while the finger moves
    // and not only at the start.
    stick.deadZone = {0.2f, 0.2f};
    stick.normalize = GetParam().normalize;
    // A push of 0.6 is 24 of the 40 pixels of reach, so the finger goes from x 140 to 164.
    FingerDownAndSlide(1, {140, 140}, {140 + 40 * GetParam().pushed, 140});
    EXPECT_NEAR(stick.position.x, GetParam().reported, 1e-4f);
}

// Normalizing stretches what is left above the dead zone over the full range: (0.6 - 0.2) / (1 -
// 0.2) = 0.5, and the same with a minus sign to the left. Without it 0.6 is reported as it is. A
// push below 0.2 gives 0 either way.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickDeadZone,
                         ::testing::Values(DeadZoneCase{true, 0.6f, 0.5f}, DeadZoneCase{true, 0.1f, 0},
                                           DeadZoneCase{false, 0.6f, 0.6f}, DeadZoneCase{false, 0.15f, 0},
                                           DeadZoneCase{true, -0.6f, -0.5f}));

TEST_F(TouchControls, TheAttackButtonSwingsTheWholeComboWhileAFingerRestsOnIt) {
    auto& button = Button<game::AttackButtonC>("AttackButton");
    button.downTexture = MakeIcon("AttackDown");
    world.Step(kFrame);
    const Rect r = button.gameObject().GetComponent<GuiTexture>()->pixelInset;
    // The button keeps 20 pixels from the right and bottom edges: 640 - 120 - 20 = 500.
    EXPECT_EQ(r, (Rect{640 - 120 - 20, 20, 120, 120}));
    input.TouchAt(r.Center(), 1.0f);
    world.Step(kFrame);
    EXPECT_EQ(button.gameObject().GetComponent<GuiTexture>()->texture.name(), "AttackDown");
    // Swings of 0.4 seconds start at about 0, 0.4 and 0.8, so the third carrier is out before the
    // one-second touch ends.
    world.RunFor(1.0);
    EXPECT_EQ(Carriers(), 3u);  // one tap would swing once; the resting finger keeps the combo going
    world.RunFor(0.2);
    // The finger is gone by now, so the button has to put back the picture it had before it was
    // pressed.
    EXPECT_EQ(button.gameObject().GetComponent<GuiTexture>()->texture.name(), "AttackButton");
}

TEST_F(TouchControls, TheAttackButtonStepsAsideWhileAWindowPausesTheGameAndTheWindowButtonsStay) {
    auto& attackButton = Button<game::AttackButtonC>("AttackButton");
    auto& windowButton = Button<game::OpenGuiButtonC>("QuestButton");
    world.Step(kFrame);
    world.time().timeScale = 0;  // a window is open
    world.Step(kFrame);
    EXPECT_FALSE(attackButton.gameObject().GetComponent<GuiTexture>()->enabled());
    EXPECT_TRUE(windowButton.gameObject().GetComponent<GuiTexture>()->enabled());
    // The touch lasts 0.2 seconds and is over before time runs again, so a carrier appearing later
    // would mean that the button had kept the press for after the pause.
    input.TouchAt(attackButton.gameObject().GetComponent<GuiTexture>()->pixelInset.Center(), 0.2f);
    world.RunFor(0.3);
    world.time().timeScale = 1;
    world.RunFor(0.5);
    EXPECT_EQ(Carriers(), 0u);
    EXPECT_TRUE(attackButton.gameObject().GetComponent<GuiTexture>()->enabled());
}

// The short tap casts slot 1 once. The rest of the second is there to show that the cast doesn't
// repeat.
TEST_F(TouchControls, ASkillButtonCastsItsSlot) {
    attack->skill[1].skillPrefab = world.GetTemplate(kCarrier);
    attack->skill[1].skillAnimation = game::MakeClip("Cast", 0.2f);
    auto& button = Button<game::SkillButtonC>("SkillButton");
    button.skillID = 1;
    button.posY = 160;
    world.Step(kFrame);
    input.TouchAt(button.gameObject().GetComponent<GuiTexture>()->pixelInset.Center(), 0.1f);
    world.RunFor(1.0);
    EXPECT_EQ(Carriers(), 1u);
}

// The button sets the jump flag on both movement components, whichever is enabled, so a player who
// enters the water with the finger down goes on jumping. The touch lasts 0.3 seconds: it is still
// down at 0.2 and gone at 0.5, when both flags must be clear.
TEST_F(TouchControls, TheJumpButtonHoldsTheJumpOnLandAndInWaterWhileAFingerRestsOnIt) {
    auto& controls = player.AddComponent<game::PlayerInputControllerC>();
    auto& swimming = player.AddComponent<game::UnderwaterControllerC>();
    swimming.SetEnabled(false);  // on land; the button holds its jump all the same
    auto& button = Button<game::JumpButtonC>("JumpButton");
    world.Step(kFrame);
    input.TouchAt(button.gameObject().GetComponent<GuiTexture>()->pixelInset.Center(), 0.3f);
    world.RunFor(0.2);
    EXPECT_TRUE(controls.mobileJumping && swimming.mobileJumping);
    world.RunFor(0.3);
    EXPECT_FALSE(controls.mobileJumping || swimming.mobileJumping) << "the lifted finger lets go";
}

// The button isn't a child of the player, so it has to notice the loss and remove itself. Two
// frames are allowed for that.
TEST_F(TouchControls, ButtonsLeaveWithThePlayer) {
    Button<game::AttackButtonC>("AttackButton");
    world.Step(kFrame);
    world.Destroy(&player);
    world.Run(2);
    EXPECT_TRUE(world.ObjectsNamed("AttackButton").empty());
}

TEST_F(TouchControls, TheSettingShowsAndHidesThemAtOnce) {
    // Added before the controls, so that the setting already holds in their first frame.
    auto& app = world.AddSubsystem<Application>();
    app.touchControls = false;  // a desktop, not asked
    auto& button = Button<game::AttackButtonC>("AttackButton");
    // The frame run by this helper is also the button's first.
    auto& stick = Joystick({100, 100, 80, 80});
    const GuiTexture& picture = *button.gameObject().GetComponent<GuiTexture>();
    const GuiTexture& thumb = *stick.gameObject().GetComponent<GuiTexture>();
    const GuiTexture& background = *stick.joyBackground->GetComponent<GuiTexture>();
    // The setting turns off the pictures and not the objects, whose components still have to run
    // to notice when it changes back.
    EXPECT_FALSE(picture.enabled() || thumb.enabled() || background.enabled());
    input.TouchAt(picture.pixelInset.Center(), 0.5f);
    world.RunFor(0.6);
    EXPECT_EQ(Carriers(), 0u) << "a hidden button ignores touches";
    EXPECT_FALSE(button.gameObject().persistent() || stick.gameObject().persistent())
        << "never shown, they leave with their map";

    app.touchControls = true;  // turned on in the settings
    world.Step(kFrame);
    EXPECT_TRUE(picture.enabled() && thumb.enabled() && background.enabled());
    // Being shown is what makes the controls last beyond their map. The background is a separate
    // object, so it has to be made persistent as well, or the thumb would be left without it.
    EXPECT_TRUE(button.gameObject().persistent() && stick.gameObject().persistent() &&
                stick.joyBackground->persistent());
    FingerDownAndSlide(7, {140, 140}, {180, 140});
    EXPECT_FLOAT_EQ(stick.position.x, 1.0f);
    EXPECT_EQ(game::ReadMoveInput(&input, &stick.gameObject()), vec2(1, 0)) << "a shown stick moves";

    app.touchControls = false;  // and off again, the finger still down
    world.Step(kFrame);
    EXPECT_FALSE(picture.enabled() || thumb.enabled() || background.enabled());
    EXPECT_EQ(stick.position, vec2(0, 0)) << "a hidden joystick lets go";
    // Writes a full push straight into the hidden stick, so the zero below shows that
    // ReadMoveInput passes over the stick itself and doesn't merely find it at rest.
    stick.position = {1, 0};
    EXPECT_EQ(game::ReadMoveInput(&input, &stick.gameObject()), vec2(0, 0))
        << "a hidden stick is no stick: the keys' axes move (and ease out) as on any desktop";
}

// The corner is the lower left one of the button, counted from the bottom left of the screen.
struct AnchorCase {
    game::ButtonPos alignment;
    vec2 corner;
};

class WindowButtonAnchors : public ::testing::TestWithParam<AnchorCase> {};

// Checks the placing as plain arithmetic, with no world or button. The two margins differ, so
// mixing up the axes would show.
TEST_P(WindowButtonAnchors, PlaceTheButtonByItsMargins) {
    // A 1001 × 601 screen, so the halves round down; margins 20 and 30, size 100.
    const Rect r = game::AnchoredRect(GetParam().alignment, {1001, 601}, 20, 30, 100);
    EXPECT_EQ(r, (Rect{GetParam().corner.x, GetParam().corner.y, 100, 100}));
}

using game::ButtonPos;
// At the left and the bottom the margin is the coordinate itself. On the right it is 1001 - 20 -
// 100 = 881, at the top 601 - 30 - 100 = 471. The middle values, 470 across and 271 up, are the
// same in each case that uses them, so the axes are placed apart from each other.
INSTANTIATE_TEST_SUITE_P(
    Nine, WindowButtonAnchors,
    ::testing::Values(AnchorCase{ButtonPos::TopLeft, {20, 471}}, AnchorCase{ButtonPos::TopMiddle, {470, 471}},
                      AnchorCase{ButtonPos::TopRight, {881, 471}}, AnchorCase{ButtonPos::BottomLeft, {20, 30}},
                      AnchorCase{ButtonPos::BottomMiddle, {470, 30}}, AnchorCase{ButtonPos::BottomRight, {881, 30}},
                      AnchorCase{ButtonPos::MiddleLeft, {20, 271}}, AnchorCase{ButtonPos::MiddleRight, {881, 271}},
                      AnchorCase{ButtonPos::Middle, {470, 271}}));

TEST_F(TouchControls, AWindowButtonTogglesOncePerTap) {
    auto& window = player.AddComponent<game::StatusWindowC>();
    auto& button = Button<game::OpenGuiButtonC>("StatusButton");
    button.open = game::GuiType::Status;
    button.alignment = game::ButtonPos::TopRight;
    world.Step(kFrame);
    // Read after the button's first frame, because only then has it been moved to its anchor.
    const vec2 at = button.gameObject().GetComponent<GuiTexture>()->pixelInset.Center();
    input.TouchAt(at, 0.5f);  // a long press is still one tap
    world.RunFor(0.6);
    EXPECT_TRUE(window.show);
    // A touch of no length at all still has to count as a tap, and closes the window the long
    // press opened.
    input.TouchAt(at, 0.0f);
    world.Run(2);
    EXPECT_FALSE(window.show);
}

// The button tries the player's own window first, but a disabled one doesn't count. The tap then
// goes to the canvas window held by the HUD master, and the disabled window must stay closed.
TEST_F(TouchControls, AWindowButtonUsesTheHudMastersWindowWhenTheLegacyOneIsOff) {
    auto& window = player.AddComponent<game::StatusWindowC>();
    window.SetEnabled(false);
    auto& master = player.AddComponent<game::UiMasterC>();
    master.st = &world.CreateObject("CanvasStatus");
    master.st->SetActive(false);
    auto& button = Button<game::OpenGuiButtonC>("StatusButton");
    button.open = game::GuiType::Status;
    world.Step(kFrame);
    input.TouchAt(button.gameObject().GetComponent<GuiTexture>()->pixelInset.Center(), 0.0f);
    world.Run(2);
    EXPECT_TRUE(master.st->activeSelf());
    EXPECT_FALSE(window.show);
}

TEST_F(TouchControls, TheInventoryAndQuestButtonsOpenThePlayersOwnWindows) {
    auto& inventory = player.AddComponent<game::InventoryC>();
    inventory.useLegacyUi = true;  // the inventory's own window, even with a HUD master
    auto& master = player.AddComponent<game::UiMasterC>();
    auto& quests = player.AddComponent<game::QuestStatC>();
    auto& bag = Button<game::OpenGuiButtonC>("InventoryButton");
    bag.open = game::GuiType::Inventory;
    auto& log = Button<game::OpenGuiButtonC>("QuestButton");
    log.open = game::GuiType::Quest;
    // Keeps this button away from the inventory button, which stays at the default anchor, so that
    // a tap can hit only one of them.
    log.alignment = game::ButtonPos::TopRight;
    world.Step(kFrame);
    master.inv = &world.CreateObject("CanvasInventory");
    master.inv->SetActive(false);
    // Each call is one full tap and so one toggle, which means the order of the taps below
    // matters.
    const auto tap = [&](game::OpenGuiButtonC& button) {
        input.TouchAt(button.gameObject().GetComponent<GuiTexture>()->pixelInset.Center(), 0.0f);
        world.Run(2);
    };
    tap(bag);
    EXPECT_TRUE(inventory.menu);
    EXPECT_FALSE(master.inv->activeSelf());
    // Closes the inventory's own window before the setting changes, so that finding it closed
    // later means the next tap left it alone.
    tap(bag);
    inventory.useLegacyUi = false;  // now the HUD's canvas window
    tap(bag);
    EXPECT_FALSE(inventory.menu);
    EXPECT_TRUE(master.inv->activeSelf());
    // Closes the canvas inventory, so the quest button is tapped with no other window open.
    tap(bag);
    tap(log);
    EXPECT_TRUE(quests.menu);
}

TEST_F(TouchControls, TheJoystickTheAttackButtonAndTheCameraStickEachFollowTheirOwnFinger) {
    game::MobileJoyStickC& stick = Joystick({100, 100, 80, 80});
    auto& button = Button<game::AttackButtonC>("AttackButton");
    GameObject& cameraStick = world.CreateObject("CameraStick");
    auto& aim = cameraStick.AddComponent<engine::Joystick>();
    // The rectangle is in shares of the screen, so on 640 by 480 the quarter starts at (320, 240).
    // Finger 3 at (500, 400) lies inside it, while the attack button at the bottom right lies
    // below.
    aim.rect = {0.5f, 0.5f, 0.5f, 0.5f};  // the upper right quarter
    world.Step(kFrame);
    FingerDownAndSlide(1, {140, 140}, {180, 140});  // steer
    world.RunFor(0.3);
    input.FeedFingerDown(2, button.gameObject().GetComponent<GuiTexture>()->pixelInset.Center());  // attack
    FingerDownAndSlide(3, {500, 400}, {580, 400});                                                 // turn
    // Long enough for the swings at about 0, 0.4 and 0.8 seconds after finger 2 came down. Fingers
    // 1 and 3 must keep their sticks all the while, and the attack must not stop because others
    // move.
    world.RunFor(0.9);
    EXPECT_NEAR(stick.position.x, 1.0f, 0.05f);
    EXPECT_GT(aim.horizontal, 0.5f);
    EXPECT_EQ(Carriers(), 3u);
    EXPECT_TRUE(stick.IsFingerDown());
}

TEST_F(TouchControls, AFingerTakenByOneJoystickIsLetGoByTheOther) {
    game::MobileJoyStickC& left = Joystick({100, 100, 80, 80});
    // The pad covers the whole screen, so the touch at (140, 140) is on this pad and on the other
    // stick's thumb at once.
    game::MobileJoyStickC& pad = Joystick({0, 0, 640, 480}, true);
    input.TouchAt({140, 140}, 0.5f);
    world.Step(kFrame);
    world.Step(kFrame);
    // Two flags that differ mean exactly one holder. Which of the two it is stays open, so don't
    // rely on either.
    EXPECT_NE(left.IsFingerDown(), pad.IsFingerDown());  // one of them holds it, not both
}

// These buttons are drawn through the Gui, not as GuiTexture objects, so the test finds them in
// the Gui's record by picture name. Skill 3 on the screen is index 2 in the attack component.
TEST_F(TouchControls, TheImmediateModeButtonsActForAnyFinger) {
    Gui& gui = world.AddSubsystem<Gui>(world);
    attack->skill[2].skillPrefab = world.GetTemplate(kCarrier);
    attack->skill[2].skillAnimation = game::MakeClip("Cast", 0.2f);
    auto& set = world.CreateObject("MobileButtons").AddComponent<game::MobileButtonGUIC>();
    set.attackIcon = MakeIcon("Attack");
    set.skillIcon3 = MakeIcon("Skill3");
    world.Step(kFrame);
    const GuiRecordEntry* skill3 = gui.record().FindByPicture("Skill3");
    ASSERT_NE(skill3, nullptr);
    EXPECT_EQ(skill3->rect, (Rect{550, 215, 80, 80}));
    // A thumb rests on the left of the screen first; the other finger still presses skill 3.
    input.TouchAt({100, 100}, 1.0f);
    world.Step(kFrame);
    // The button's centre is 215 + 40 = 255 from the top, and touches count from the bottom, so y
    // is 480 - 255 = 225.
    input.TouchAt({590, 480 - 255}, 0.2f);
    world.RunFor(0.8);
    // One cast only: the resting thumb touches no button, and neither it nor the second finger may
    // set off the attack as well.
    EXPECT_EQ(Carriers(), 1u);
}

}  // namespace
