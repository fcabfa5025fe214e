/*
 * Runs an immediate-mode GUI and a tree of canvas elements through simulated frames, then checks
 * click counts, laid-out rectangles and recorded text. The GuiTest fixture calls the Gui's begin
 * and end steps by hand around a draw callback, while CanvasTest steps a whole world whose
 * components draw themselves. In both, a test sets pointer or typing state, runs a frame that
 * takes it in, and reads the outcome from counters or from the record of the frame just drawn. A
 * click therefore needs two frames, press then release, and a record entry has to be looked up
 * again after a further frame. The final test renders offscreen and reads pixels back from a
 * screenshot.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSteps.h"
#include "engine/gui/TextEditing.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsSetup.h"
#include "engine/render/Image.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"
#include "support/GuiSupport.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using namespace ui;

// Drives a Gui frame by frame with a pointer the test moves by hand.
// A picture asset made in code, of one colour.
Asset<Texture> Picture(const std::string& name, int width, int height) {
    // Every byte is 255, so all four channels of each pixel are at full value. The cast to size_t
    // comes first so that the whole product is computed in that type and not in int.
    engine::Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)};
    return Asset<Texture>(std::make_shared<Texture>(std::move(image)), name);
}

// Members are built in the order they are declared: the Gui takes the world, and `input` refers
// into the Gui, so neither may move above what it depends on.
class GuiTest : public ::testing::Test {
protected:
    World world;
    Gui gui{world};
    GuiInput& input = gui.input();
    vec2 screen{640, 480};
    // Starts as a callable that does nothing, because calling an empty std::function throws and
    // Frame() calls this without a check. Tests assign lambdas that capture their own locals by
    // reference, so Frame() may run only while those locals are alive.
    std::function<void()> draw = [] {};

    // One complete GUI pass. The screen size is handed over anew each time, so a test may change
    // `screen` at any point and the next frame uses it. The draw callback runs exactly once per
    // frame, which is what lets tests count firings.
    void Frame() {
        gui.SetScreenSize(screen);
        gui.GuiBegin();
        gui.ComponentGuiBegin();
        draw();
        gui.GuiEnd();
    }
    // The state is written before the frame runs, so this same frame already sees it. It also
    // stays set afterwards: a plain Frame() that follows keeps the pointer where it was, held or
    // released.
    void PointerAt(vec2 p, bool down) {
        input.pointer = p;
        input.pointerDown = down;
        Frame();
    }
    // Press at `p` in one frame, release in the next.
    void ClickAt(vec2 p) {
        PointerAt(p, true);
        PointerAt(p, false);
    }
};

// --- immediate-mode buttons ----------------------------------------------------------------

struct ScreenCase {
    float width, height;
};

class GuiButtonOnScreen : public GuiTest, public ::testing::WithParamInterface<ScreenCase> {};

// Lays the button out on a virtual 640 x 480 screen and clicks in real pixels. At 1280 x 720 the
// scale is (2, 1.5), so Rect(270, 200, 100, 40) lands at (540, 300) with size 200 x 60. The inside
// point becomes (730, 352.5), within the far corner at (740, 360), and the outside point (750,
// 367.5), just past it. An unscaled hit test or a single factor for both axes would fail on these
// points.
TEST_P(GuiButtonOnScreen, FiresOnReleaseOverTheVirtualRectangleScaledToTheScreen) {
    screen = {GetParam().width, GetParam().height};
    const vec2 scale = screen / vec2(640, 480);
    int clicks = 0, frames = 0;
    draw = [&] {
        gui.ScaleToScreen({640, 480});
        if (gui.Button(Rect(270, 200, 100, 40), "OK")) ++clicks;
        ++frames;
    };
    const vec2 inside = vec2(365, 235) * scale;  // near the far corner of the button
    const vec2 outside = vec2(375, 245) * scale;

    // The miss comes first, so a later count of 1 can only come from the press and release inside.
    ClickAt(outside);
    EXPECT_EQ(clicks, 0);
    PointerAt(inside, true);
    EXPECT_EQ(clicks, 0) << "a press alone does not fire";
    PointerAt(inside, false);
    EXPECT_EQ(clicks, 1);

    const GuiRecordEntry* e = gui.record().FindByText("OK");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, GuiKind::Button);
    EXPECT_FLOAT_EQ(e->rect.x, 270 * scale.x);
    EXPECT_FLOAT_EQ(e->rect.y, 200 * scale.y);
    EXPECT_FLOAT_EQ(e->rect.width, 100 * scale.x);
    EXPECT_FLOAT_EQ(e->rect.height, 40 * scale.y);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, GuiButtonOnScreen,
                         ::testing::Values(ScreenCase{640, 480}, ScreenCase{1280, 720}, ScreenCase{1920, 1080},
                                           ScreenCase{800, 1280}));

// A click belongs to the button that took the press. A took it but the release happens over B, and
// B sees a release without having had a press, so neither count moves.
TEST_F(GuiTest, ButtonReleasedElsewhereDoesNotFire) {
    int a = 0, b = 0;
    draw = [&] {
        // The result of Button is added as a number, 1 in the frame where it fires and 0
        // otherwise, so the sum is the number of clicks.
        a += gui.Button(Rect(10, 10, 100, 30), "A");
        b += gui.Button(Rect(10, 50, 100, 30), "B");
    };
    PointerAt({20, 20}, true);
    PointerAt({20, 60}, true);  // slide onto B
    PointerAt({20, 60}, false);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0) << "B never got the press";
}

TEST_F(GuiTest, RepeatButtonFiresInEveryHeldFrame) {
    int fired = 0;
    draw = [&] { fired += gui.RepeatButton(Rect(0, 0, 50, 50), "Attack"); };
    // The first press frame counts like the later ones: four held frames give 4, and the release
    // frame that follows adds nothing.
    for (int i = 0; i < 4; ++i) PointerAt({25, 25}, true);
    PointerAt({25, 25}, false);
    EXPECT_EQ(fired, 4);
}

// Checks that holding is tracked for each finger separately. With a single shared holder, the
// pointer on "Attack" would keep the fingers from working "Skill" and "Menu" in the same frames.
TEST_F(GuiTest, EachFingerHoldsAndClicksButtonsOfItsOwn) {
    int attacks = 0, skills = 0, menus = 0;
    draw = [&] {
        attacks += gui.RepeatButton(Rect{0, 0, 50, 50}, "Attack");
        skills += gui.RepeatButton(Rect{100, 0, 50, 50}, "Skill");
        menus += gui.Button(Rect{200, 0, 50, 50}, "Menu");
    };
    // The pointer holds "Attack" while one finger holds "Skill" and another taps "Menu".
    for (int i = 0; i < 3; ++i) {
        // Each entry is an id, a position and whether the finger is down. Finger 2 is down for i =
        // 0 and 1 and up for i = 2, so "Menu" fires once, in the third frame, while "Attack" and
        // "Skill" repeat in all three.
        input.fingers = {{1, {125, 25}, true}, {2, {225, 25}, i < 2}};
        PointerAt({25, 25}, true);
    }
    EXPECT_EQ(attacks, 3);
    EXPECT_EQ(skills, 3);
    EXPECT_EQ(menus, 1);
    // A finger that slides onto a button after coming down elsewhere does not press it.
    input.fingers = {{1, {125, 25}, false}};
    // Lets go of everything, so that the next touch with id 1 is a new press and not a
    // continuation of the hold on "Skill".
    PointerAt({25, 25}, false);
    // Finger 1 comes down at x = 400, where there is no button, and the next frame finds it at x =
    // 125 over "Skill". The count must stay at 3, since only the place where a finger came down
    // decides what it holds.
    input.fingers = {{1, {400, 25}, true}};
    PointerAt({300, 300}, false);
    input.fingers = {{1, {125, 25}, true}};
    PointerAt({300, 300}, false);
    EXPECT_EQ(skills, 3);
}

// Two buttons in the lower corners of a 640 × 480 screen, counting their clicks.
struct TwoButtonsC : Component {
    int left = 0, right = 0;
    // GUI coordinates count y from the top, so y from 380 to 480 is the bottom strip of the
    // screen. Touches are given with y from the bottom: (590, 50) becomes (590, 430), which lies
    // in "Right".
    void OnGUI() override {
        Gui* g = world().Get<Gui>();
        left += g->Button(Rect{0, 380, 100, 100}, "Left");
        right += g->Button(Rect{540, 380, 100, 100}, "Right");
    }
    static void Describe(TypeBuilder<TwoButtonsC>&) {}
};

// The first finger to land drives the pointer; a second one must still press buttons without
// taking the pointer over. The touch times matter: at 60 steps a second the first finger stays for
// 0.5 s, or 30 steps, and the tap for 0.05 s, or 3 steps, so the tap is over within the six steps
// while the first finger is still down.
TEST(GuiTouches, ThePointerKeepsItsFingerAndAnotherFingerStillPresses) {
    World world;
    Input& input = world.AddSubsystem<Input>(world, InputBindings{});
    Gui& gui = world.AddSubsystem<Gui>(world);
    auto& buttons = world.CreateObject("Buttons").AddComponent<TwoButtonsC>();
    input.TouchAt({300, 300}, 0.5f);  // a thumb resting on nothing, first on the screen
    world.Step(1 / 60.f);
    input.TouchAt({590, 50}, 0.05f);  // the other thumb taps "Right"
    for (int i = 0; i < 6; ++i) world.Step(1 / 60.f);
    EXPECT_EQ(buttons.right, 1);
    // Input counts y from the bottom and the GUI from the top: 480 - 300 = 180.
    EXPECT_EQ(gui.pointer().position, vec2(300, 180));  // still the first finger
    input.TouchAt({50, 50}, 0.05f);
    // With the 7 steps before, these 40 reach about 0.78 s, past the 0.5 s of the first touch.
    // Both fingers have therefore been lifted when the counts are read, and the lift of the first
    // one is covered too.
    for (int i = 0; i < 40; ++i) world.Step(1 / 60.f);
    EXPECT_EQ(buttons.left, 1);
    EXPECT_EQ(buttons.right, 1);  // lifting the first finger pressed nothing
}

// A disabled control still appears in the record, with its flag cleared, so a caller can tell a
// button that cannot be used from one that was not drawn.
TEST_F(GuiTest, DisabledButtonIsRecordedDisabledAndDoesNotFire) {
    int fired = 0;
    draw = [&] {
        gui.enabled = false;
        fired += gui.Button(Rect(0, 0, 50, 50), "Sell");
    };
    ClickAt({25, 25});
    EXPECT_EQ(fired, 0);
    ASSERT_NE(gui.record().FindByText("Sell"), nullptr);
    EXPECT_FALSE(gui.record().FindByText("Sell")->enabled);
}

TEST_F(GuiTest, ClickByTextPressesTheRecordedControl) {
    int retry = 0, quit = 0;
    draw = [&] {
        gui.ScaleToScreen();
        gui.Box(Rect(220, 120, 200, 160), "Game Over");
        retry += gui.Button(Rect(240, 160, 160, 40), "Retry");
        quit += gui.Button(Rect(240, 220, 160, 40), "Quit Game");
    };
    screen = {1024, 768};
    // ClickByText searches what has already been drawn, so a frame must run before it; with an
    // empty record it would have nothing to find.
    Frame();
    ASSERT_NE(gui.ClickByText("Retry"), nullptr);
    EXPECT_EQ(gui.ClickByText("Continue"), nullptr);
    // ClickByText only queues the click. The press goes in with the first of these frames and the
    // release with the second, and the button fires on the release.
    Frame();
    Frame();
    EXPECT_EQ(retry, 1);
    EXPECT_EQ(quit, 0);
    EXPECT_TRUE(gui.record().IsShown("Game Over"));
}

// Without the reset, the 320 x 240 layout on this 640 x 480 screen would double the label to (20,
// 20, 100, 40). The expected rectangle is the unscaled one.
TEST_F(GuiTest, DrawStateResetsBetweenComponents) {
    draw = [&] {
        gui.ScaleToScreen({320, 240});
        gui.enabled = false;
        gui.ResetDrawState();
        gui.Label(Rect(10, 10, 50, 20), "HP");
    };
    Frame();
    const GuiRecordEntry* e = gui.record().FindByText("HP");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rect, Rect(10, 10, 50, 20));
}

// --- windows -------------------------------------------------------------------------------

TEST_F(GuiTest, DraggedWindowMovesFromTheNextFrame) {
    Rect windowRect(100, 100, 200, 150);
    draw = [&] {
        windowRect = gui.Window(
            0, windowRect, [&](int) { gui.DragWindow(); }, "Status");
    };
    Frame();
    // Takes hold at (150, 110) without moving anything. The next position is (100, 50) further on,
    // so the corner goes from (100, 100) to (200, 150).
    PointerAt({150, 110}, true);
    EXPECT_EQ(windowRect, Rect(100, 100, 200, 150));
    PointerAt({250, 160}, true);
    EXPECT_EQ(windowRect, Rect(200, 150, 200, 150));
    // The frame that reports the release still applies its last movement of (10, 10). Only after
    // it does the window ignore the pointer.
    PointerAt({260, 170}, false);
    EXPECT_EQ(windowRect, Rect(210, 160, 200, 150));
    PointerAt({400, 400}, false);
    EXPECT_EQ(windowRect, Rect(210, 160, 200, 150)) << "released: the window stays";
    EXPECT_EQ(gui.record().FindByText("Status")->rect, Rect(210, 160, 200, 150));
}

// The drag has to be turned back into virtual units. At scale 2 the window covers (200, 200) to
// (600, 500) on screen, so the press at (220, 220) hits it. The pointer then moves (100, 200)
// pixels, which is (50, 100) in the layout: (100, 100) becomes (150, 200).
TEST_F(GuiTest, DraggingUnderAScaledMatrixFollowsThePointer) {
    screen = {1280, 960};
    Rect windowRect(100, 100, 200, 150);
    draw = [&] {
        gui.ScaleToScreen();
        windowRect = gui.Window(
            3, windowRect, [&](int) { gui.DragWindow(); }, "Skill");
    };
    Frame();
    PointerAt({220, 220}, true);
    PointerAt({320, 420}, true);
    EXPECT_EQ(windowRect, Rect(150, 200, 200, 150));
}

TEST_F(GuiTest, ControlsInsideAWindowAreRelativeAndTakeThePressBeforeTheDrag) {
    Rect windowRect(100, 100, 300, 200);
    int closed = 0;
    draw = [&] {
        windowRect = gui.Window(
            1, windowRect,
            [&](int) {
                // The button has to come before DragWindow, which would otherwise get the first
                // chance at a press anywhere in the window. Its rectangle counts from the window's
                // corner: (250, 2) inside a window at (100, 100) is recorded as (350, 102).
                closed += gui.Button(Rect(250, 2, 30, 30), "X");
                gui.DragWindow();
            },
            "Items");
    };
    Frame();
    EXPECT_EQ(gui.record().FindByText("X")->rect, Rect(350, 102, 30, 30));
    PointerAt({360, 110}, true);
    // Pulls the held button's press off the button and back again. The click still counts, because
    // the button keeps the press while the pointer is away and the release happens over it.
    PointerAt({300, 150}, true);
    PointerAt({360, 110}, false);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(windowRect, Rect(100, 100, 300, 200)) << "the button's press started no drag";
}

// "Backdrop" fills the screen and is handled earlier in the pass than the window, yet it must give
// up presses that fall on the window. One frame runs before the click, so the window has been
// shown by the time "Backdrop" is asked. At (150, 150) only "Inside" may count; (50, 50) is clear
// of the window and reaches "Backdrop".
TEST_F(GuiTest, WindowShieldsTheControlsBelowIt) {
    int below = 0, inside = 0;
    draw = [&] {
        below += gui.Button(Rect(0, 0, 640, 480), "Backdrop");
        gui.Window(
            0, Rect(100, 100, 200, 200), [&](int) { inside += gui.Button(Rect(10, 30, 100, 40), "Inside"); }, "Front");
    };
    Frame();
    ClickAt({150, 150});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(inside, 1);
    ClickAt({50, 50});
    EXPECT_EQ(below, 1);
}

// Button B sits at (50, 50) in a window at (50, 50), so both buttons cover (100, 100) to (150,
// 150) on screen and the stacking order alone decides who gets a click at (120, 120). The order
// outlasts the frame: a click at (10, 10), which only window 1 covers, raises it, and the next
// click at the same spot goes to A although window 2 is still drawn later.
TEST_F(GuiTest, ClickBringsAWindowToTheFront) {
    int a = 0, b = 0;
    draw = [&] {
        gui.Window(
            1, Rect(0, 0, 200, 200), [&](int) { a += gui.Button(Rect(100, 100, 50, 50), "A"); }, "One");
        gui.Window(
            2, Rect(50, 50, 200, 200), [&](int) { b += gui.Button(Rect(50, 50, 50, 50), "B"); }, "Two");
    };
    Frame();
    ClickAt({120, 120});  // both buttons are here; window 2 was drawn last, so it is on top
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    ClickAt({10, 10});  // only window 1: it comes to the front
    ClickAt({120, 120});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

// --- text fields ---------------------------------------------------------------------------

TEST_F(GuiTest, TextFieldTakesTypingOnlyWhileFocused) {
    std::string text = "Loyce";
    draw = [&] { text = gui.TextField(Rect(10, 10, 200, 24), text, 8); };
    input.typed = "x";
    Frame();
    EXPECT_EQ(text, "Loyce") << "not focused yet";

    // The "x" typed before focus must be gone by now. Were it still waiting, the field would hold
    // "Loycex", and the five backspaces below would leave "L" in front of "Ann".
    ClickAt({50, 20});
    // Backspaces are applied before the typed text of the same frame: five of them empty "Loyce"
    // and "Ann" follows. The other way round, "LoyceAnn" would be cut down to "Loy".
    input.backspaces = 5;
    input.typed = "Ann";
    Frame();
    EXPECT_EQ(text, "Ann");
    // "Ann" uses 3 of the 8 characters, so 5 of the typed ones fit and the rest are dropped.
    input.typed = "abcdefgh";
    Frame();
    EXPECT_EQ(text, "Annabcde") << "cut at the maximum length";

    ClickAt({400, 400});  // press elsewhere
    input.typed = "zz";
    Frame();
    EXPECT_EQ(text, "Annabcde");
    EXPECT_EQ(gui.record().FindByText("Annabcde")->kind, GuiKind::TextField);
}

struct TypingCase {
    const char* before;
    const char* typed;
    int backspaces;
    // Counted in characters, not bytes: with a limit of 2, typing "é€x" keeps both "é" and "€",
    // which take five bytes in UTF-8.
    size_t limit;
    const char* after;
};

// Needs neither a world nor a Gui, since ApplyTyping edits a plain string in place.
class TextTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TextTyping, EditsAtTheEndByCharacters) {
    const TypingCase& c = GetParam();
    std::string text = c.before;
    ApplyTyping(text, c.typed, c.backspaces, c.limit);
    EXPECT_EQ(text, c.after);
}

// Covers the edges of typing. Five backspaces on "ab" stop at the empty string, one backspace on
// "Zoë" removes a whole character, and newline, tab and escape are dropped. Bad sequences vanish
// while the letters around them stay. The last case must come out unchanged, so a filter that
// simply dropped all non-ASCII bytes would fail. Some literals are split before "b" because a hex
// escape swallows every hex digit that follows it, and "b" is one.
INSTANTIATE_TEST_SUITE_P(Cases, TextTyping,
                         ::testing::Values(TypingCase{"", "12", 0, 2, "12"}, TypingCase{"1", "23", 0, 2, "12"},
                                           TypingCase{"Zoë", "", 1, 10, "Zo"}, TypingCase{"ab", "", 5, 10, ""},
                                           TypingCase{"", "a\nb\tc\x1b", 0, 10, "abc"},
                                           TypingCase{"", "é€x", 0, 2, "é€"},
                                           TypingCase{"",
                                                      "a\xff\xfe"
                                                      "b",
                                                      0, 10, "ab"},
                                           TypingCase{"", "%s%n%d", 0, 10, "%s%n%d"},
                                           // ill-formed UTF-8 and C1 controls never reach the field
                                           TypingCase{"",
                                                      "a\xE0\x84\xBA"
                                                      "b",
                                                      0, 10, "ab"},  // overlong U+013A
                                           TypingCase{"",
                                                      "a\xED\xA0\x80"
                                                      "b",
                                                      0, 10, "ab"},  // surrogate U+D800
                                           TypingCase{"",
                                                      "a\xF4\x90\x80\x80"
                                                      "b",
                                                      0, 10, "ab"},  // past U+10FFFF
                                           TypingCase{"",
                                                      "\xF5\x80\x80\x80\xF6\xF7"
                                                      "a",
                                                      0, 10, "a"},
                                           TypingCase{"",
                                                      "a\xC2\x85"
                                                      "b\xC2\x9F",
                                                      0, 10, "ab"},  // NEL, APC
                                           TypingCase{"", "\xC2\xA0\xED\x9F\xBF\xF4\x8F\xBF\xBF", 0, 10,
                                                      "\xC2\xA0\xED\x9F\xBF\xF4\x8F\xBF\xBF"}));

// --- labels, boxes, textures, tooltips -----------------------------------------------------

TEST_F(GuiTest, PlayerTextIsDrawnAsItIs) {
    // Full of printf and format-style placeholders. If the text were used as a format string at
    // some stage, the recorded label would differ from what was passed in.
    const std::string name = "%s%n%x{}%%";
    draw = [&] { gui.Label(Rect(10, 10, 200, 30), "Name: " + name); };
    Frame();
    EXPECT_TRUE(gui.record().IsShown("Name: %s%n%x{}%%"));
    // Asks for more than ten glyphs, counted at four vertices each. The full text has 16
    // characters.
    EXPECT_GT(gui.surface().vertexCount(), 4 * 10) << "every character was laid out as a glyph";
}

TEST_F(GuiTest, TextureGaugeIsRecordedAtItsPartialWidth) {
    const Asset<Texture> gauge = Picture("StaminaGauge", 300, 10);
    draw = [&] {
        gui.ScaleToScreen();
        // A gauge is drawn by shrinking its rectangle: 300 * 0.25 = 75 units wide. The screen is
        // twice as wide as the default 640 x 480 layout and equally high, so x and width double,
        // to 340 and 150, while y and height stay.
        gui.DrawTexture(Rect(170, 360, 300 * 0.25f, 10), gauge);
        gui.DrawTexture(Rect(0, 0, 10, 10), Asset<Texture>());
    };
    screen = {1280, 480};
    Frame();
    const GuiRecordEntry* e = gui.record().FindByPicture("StaminaGauge");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, GuiKind::Texture);
    EXPECT_EQ(e->rect, Rect(340, 360, 150, 10));
    EXPECT_EQ(gui.record().entries().size(), 1u) << "a missing texture draws nothing";
}

TEST_F(GuiTest, TextureCanShowAPartOfThePicture) {
    const Asset<Texture> sheet = Picture("Icons", 256, 64);
    // The second rectangle is in fractions of the picture: a quarter of 256 pixels, starting a
    // quarter in, is the 64-pixel square from x = 64. The record keeps the target rectangle on
    // screen.
    draw = [&] { gui.DrawTextureWithTexCoords(Rect{10, 10, 64, 64}, sheet, Rect{0.25f, 0, 0.25f, 1}); };
    Frame();
    const GuiRecordEntry* e = gui.record().FindByPicture("Icons");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rect, (Rect{10, 10, 64, 64}));
}

TEST_F(GuiTest, WordWrapBreaksBetweenWordsAndAlignmentPlacesTheLines) {
    GuiSurface& s = gui.surface();
    const vec2 one = s.MeasureText("Heals fifty points", 14, 0);
    const vec2 wrapped = s.MeasureText("Heals fifty points", 14, one.x * 0.6f);
    EXPECT_FLOAT_EQ(one.y, 14);
    EXPECT_FLOAT_EQ(wrapped.y, 28) << "two lines";
    EXPECT_LE(wrapped.x, one.x * 0.6f);
    EXPECT_FLOAT_EQ(s.MeasureText("a\n\nb", 14, 0).y, 42) << "an empty line counts";

    s.BeginFrame({640, 480});
    GuiStyle centred;
    centred.alignment = TextAnchor::MiddleCenter;
    // DrawText returns where the text ends: the right end of the line and its top. Centred in 200
    // units from x = 100, the line starts at 100 + (200 - width) / 2, and adding its width gives
    // the expected x. For y, a line of 14 centred in 50 starts at 118.
    const vec2 end = s.DrawText(Rect{100, 100, 200, 50}, "Retry", centred, GuiMatrix{}, {1, 1, 1, 1});
    const float width = s.MeasureText("Retry", 14, 0).x;
    EXPECT_FLOAT_EQ(end.x, 100 + (200 + width) / 2);
    EXPECT_FLOAT_EQ(end.y, 100 + (50 - 14) / 2.f);
    GuiStyle lowerRight;
    lowerRight.alignment = TextAnchor::LowerRight;
    // Against the lower right corner the line ends at 100 + 200 = 300 and its top is at 100 + 50 -
    // 14 = 136.
    EXPECT_EQ(s.DrawText(Rect{100, 100, 200, 50}, "Retry", lowerRight, GuiMatrix{}, {1, 1, 1, 1}), vec2(300, 136));
    s.EndFrame();
}

// The tooltip becomes known when the hovered control is drawn. Code that runs after the control
// sees it in the same frame, while the box drawn earlier shows what the previous frame left
// behind. The two strings sample both places, and leaving the controls clears them in the same
// order: `boxAfter` at once, `boxBefore` one frame later.
TEST_F(GuiTest, TooltipFollowsTheControlUnderThePointer) {
    const Asset<Texture> potion = Picture("Potion", 32, 32);
    std::string boxBefore, boxAfter;
    draw = [&] {
        gui.Box(Rect(20, 30, 240, 60), gui.tooltip());
        boxBefore = std::string(gui.tooltip());
        gui.Button(Rect(30, 115, 50, 50), GuiContent(potion, "Potion\n\nHeals 50 HP"));
        gui.Button(Rect(90, 115, 50, 50), GuiContent(potion, "Ether"));
        boxAfter = std::string(gui.tooltip());
    };
    PointerAt({40, 130}, false);
    EXPECT_EQ(boxBefore, "") << "first frame: the box drawn before the button has nothing yet";
    EXPECT_EQ(boxAfter, "Potion\n\nHeals 50 HP");
    Frame();
    EXPECT_EQ(boxBefore, "Potion\n\nHeals 50 HP");
    EXPECT_TRUE(gui.record().IsShown("Potion\n\nHeals 50 HP"));
    PointerAt({100, 130}, false);
    EXPECT_EQ(boxAfter, "Ether");
    PointerAt({400, 400}, false);
    EXPECT_EQ(boxAfter, "");
    Frame();
    EXPECT_EQ(boxBefore, "");
}

// A control counts as shown only if it lies within its window and the screen. "Out" starts at x =
// 150 in a window 100 wide, and "OffScreen" at x = 700 on a screen 640 wide.
TEST_F(GuiTest, ControlsOutsideTheirWindowAreRecordedHidden) {
    draw = [&] {
        gui.Window(
            0, Rect(100, 100, 100, 100),
            [&](int) {
                gui.Label(Rect(10, 30, 50, 20), "In");
                gui.Label(Rect(150, 30, 50, 20), "Out");
            },
            "W");
        gui.Label(Rect(700, 10, 50, 20), "OffScreen");
    };
    Frame();
    EXPECT_TRUE(gui.record().IsShown("In"));
    EXPECT_FALSE(gui.record().IsShown("Out"));
    EXPECT_FALSE(gui.record().IsShown("OffScreen"));
}

// No graphics subsystem is added to the world, so the vertices, record and font must all come from
// the GUI's own work on the CPU.
TEST_F(GuiTest, LayoutAndRecordNeedNoGraphics) {
    draw = [&] {
        gui.ScaleToScreen();
        gui.Box(Rect(0, 0, 100, 100), "Box");
        gui.Button(Rect(0, 0, 100, 100), "Button");
    };
    Frame();
    EXPECT_GT(gui.surface().vertexCount(), 0);
    EXPECT_EQ(gui.record().entries().size(), 2u);
    EXPECT_FALSE(gui.surface().fontFile().empty()) << "DejaVu Sans is installed by setup";
}

TEST_F(GuiTest, EmptyTextsDrawNothingAndAreStillRecorded) {
    draw = [&] {
        gui.Window(
            0, Rect(10, 10, 100, 100), [&](int) { gui.Label(Rect(0, 0, 50, 20), ""); }, "");
        gui.Box(Rect(200, 10, 50, 50), GuiContent());
        gui.TextField(Rect(200, 100, 50, 20), "");
    };
    Frame();
    // The window, the label inside it, the box and the text field each leave an entry although
    // none has any text.
    EXPECT_EQ(gui.record().entries().size(), 4u);
}

TEST(GuiFont, MissingFontFallsBackToTheBuiltInOne) {
    World world;
    Gui gui(world, "/nonexistent/font.ttf");
    // An empty file name is how the surface reports that it is not using a font from disk.
    EXPECT_EQ(gui.surface().fontFile(), "");
    gui.GuiBegin();
    gui.Label(Rect{0, 0, 100, 20}, "Still drawn");
    gui.GuiEnd();
    EXPECT_GT(gui.surface().vertexCount(), 0);
}

// --- skins --------------------------------------------------------------------------------

class TempContent {
public:
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Within one process every instance uses the same path, so only one may be alive at a time:
    // the first to be destroyed deletes the folder.
    TempContent() : dir_(std::filesystem::temp_directory_path() / ("arpg-gui-test-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~TempContent() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& dir() const { return dir_; }
    // Creates missing parent folders, so a relative path such as "styles/Bad.json" works at once.
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is returned.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

private:
    std::filesystem::path dir_;
};

TEST(GuiSkinAsset, ReadsOverTheDefaultSkin) {
    TempContent content;
    content.Write("styles/Fantasy.json",
                  R"({ "button": { "fontSize": 18, "textColor": [1, 0.8, 0] },
                                             "label": { "alignment": "MiddleCenter", "wordWrap": true } })");
    World world(testing_support::TestOptions(content.dir()));
    std::string error;
    // The asset is named without folder or extension: "Fantasy" finds styles/Fantasy.json under
    // the content folder.
    auto skin = world.assets().Load<GuiSkin>("Fantasy", error);
    ASSERT_TRUE(skin) << error;
    EXPECT_EQ(skin->button.fontSize, 18);
    // The file gives three numbers for the colour; the fourth, alpha, is filled in as 1.
    EXPECT_EQ(skin->button.textColor, (Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(skin->button.background, GuiSkin::Default().button.background) << "left out: default";
    EXPECT_EQ(skin->label.alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(skin->label.wordWrap);
    // The file does not mention "box" at all, so the whole style must come from the default skin.
    EXPECT_EQ(skin->box.alignment, TextAnchor::UpperCenter);
}

struct BadSkinCase {
    const char* json;
    const char* where;  // JSON path in the message
};

class GuiSkinAssetErrors : public ::testing::TestWithParam<BadSkinCase> {};

// A skin with a mistake must fail to load, and the message must lead its author to the spot. Both
// the file name and the path inside the JSON are looked for, without fixing the rest of the
// wording.
TEST_P(GuiSkinAssetErrors, NameTheFileAndThePath) {
    TempContent content;
    content.Write("styles/Bad.json", GetParam().json);
    World world(testing_support::TestOptions(content.dir()));
    std::string error;
    EXPECT_FALSE(world.assets().Load<GuiSkin>("Bad", error));
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
}

// Covers a misspelt field, an unknown enum name, a colour with a string in it, an unknown section
// and JSON that stops midway. The last has no path to report, so the message has to say that the
// text does not parse.
INSTANTIATE_TEST_SUITE_P(Cases, GuiSkinAssetErrors,
                         ::testing::Values(BadSkinCase{R"({"button": {"fontsize": 3}})", "/button/fontsize"},
                                           BadSkinCase{R"({"label": {"alignment": "Middle"}})", "/label/alignment"},
                                           BadSkinCase{R"({"box": {"textColor": [1, "x", 0]}})", "/box/textColor"},
                                           BadSkinCase{R"({"buton": {}})", "/buton"},
                                           BadSkinCase{R"({"box": )", "not valid JSON"}));

// A window component's GUI settings as scene data gives them.
class StyledWindowC : public Component {
public:
    GuiStyle textStyle;
    Asset<GuiSkin> skin;
    Rect windowRect{180, 170, 240, 320};
    // The names given here are the keys that scene data uses, so renaming one breaks scenes that
    // set it.
    static void Describe(TypeBuilder<StyledWindowC>& t) {
        t.Field("textStyle", &StyledWindowC::textStyle)
            .Field("skin", &StyledWindowC::skin)
            .Field("windowRect", &StyledWindowC::windowRect);
    }
};

TEST(GuiStyleFields, LoadFromSceneDataWithSkinsByAssetName) {
    TempContent content;
    content.Write("styles/Fantasy.json", R"({ "window": { "fontSize": 20 } })");
    const auto scene = content.Write("Status.json", R"({ "objects": [ { "name": "Player", "components": [
        { "type": "StyledWindowC", "skin": { "asset": "Fantasy" }, "windowRect": [10, 20, 240, 320],
          "textStyle": { "fontSize": 18, "textColor": [0, 1, 0], "alignment": "LowerRight" } } ] } ] })");
    testing_support::TestWorld world(testing_support::TestOptions(content.dir()));
    // Has to come before the load, because the scene refers to the component by its type name.
    world.registry().Register<StyledWindowC>();
    const LoadResult loaded = world.LoadSceneNow(scene.string());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const StyledWindowC& c = *world.Find("Player")->GetComponent<StyledWindowC>();
    EXPECT_EQ(c.textStyle.fontSize, 18);
    EXPECT_EQ(c.textStyle.textColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(c.textStyle.alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(c.textStyle.wordWrap) << "left out: the default";
    ASSERT_TRUE(c.skin);
    EXPECT_EQ(c.skin->window.fontSize, 20);
    EXPECT_EQ(c.windowRect, (Rect{10, 20, 240, 320}));
}

// --- canvas --------------------------------------------------------------------------------

// A component whose GUI pass the test writes.
class DrawC : public Component {
public:
    std::function<void(Gui&)> onGui;
    void OnGUI() override {
        // A new component has no callback until the test assigns one, and calling an empty
        // std::function would throw.
        if (onGui) onGui(*world().Get<Gui>());
    }
    static void Describe(TypeBuilder<DrawC>&) {}
};

// Counts the messages a control sends it.
class CounterC : public Component {
public:
    int count = 0;
    // Adds the argument and not just 1, so a test can see that the value in the message arrived.
    // Registering it under "Count" lets scene data name it.
    void Count(int by) { count += by; }
    static void Describe(TypeBuilder<CounterC>& t) {
        t.Field("count", &CounterC::count).Method("Count", &CounterC::Count);
    }
};

// Steps a full world instead of calling the Gui directly, so elements are laid out and get their
// input as part of a normal frame. The references point to things the world holds, which is why
// `world` is declared first.
class CanvasTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    Gui& gui = world.AddSubsystem<Gui>(world);
    GameObject& canvasObject = world.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    // Gives the element an object of its own under `parent` and sets its rectangle before any
    // frame runs. The returned reference lets a test finish the set-up first. The parent needs no
    // element itself, and the canvas object serves as one too.
    template <class T>
    T& Add(const std::string& name, GameObject& parent, UiRect rect) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&parent.transform(), false);
        T& e = o.AddComponent<T>();
        e.rect = rect;
        return e;
    }
    void Frame() { world.Step(testing_support::kFrame); }
    void PointerAt(vec2 p, bool down) {
        gui.input().pointer = p;
        gui.input().pointerDown = down;
        Frame();
    }
    void ClickAt(vec2 p) {
        PointerAt(p, true);
        PointerAt(p, false);
    }
    // Returns the first entry of that kind in drawing order, or null if none was drawn. The
    // pointer leads into the record, so use it before the next frame.
    const GuiRecordEntry* Entry(GuiKind kind) {
        for (const GuiRecordEntry& e : gui.record().entries())
            if (e.kind == kind) return &e;
        return nullptr;
    }
};

struct AnchorCase {
    UiAnchor anchor;
    Rect expected;
};

class CanvasAnchors : public CanvasTest, public ::testing::WithParamInterface<AnchorCase> {};

// The offset leads from the anchor to the rectangle's pivot, here its centre, with y pointing
// down. For MiddleCenter on 800 x 600 that gives x = 400 + 10 - 50 = 360 and y = 300 + 20 - 25 =
// 295. Stretch adds the size to the parent's, so 800 + 100 = 900 and 600 + 50 = 650, and the left
// edge is 400 + 10 - 450 = -40.
TEST_P(CanvasAnchors, PlaceTheRectangleRelativeToTheScreen) {
    gui.SetScreenSize({800, 600});
    Add<Panel>("Box", canvasObject, {GetParam().anchor, {10, 20}, {100, 50}, {0.5f, 0.5f}});
    Frame();
    ASSERT_NE(Entry(GuiKind::Panel), nullptr);
    EXPECT_EQ(Entry(GuiKind::Panel)->rect, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Presets, CanvasAnchors,
                         ::testing::Values(AnchorCase{UiAnchor::TopLeft, Rect{-40, -5, 100, 50}},
                                           AnchorCase{UiAnchor::TopCenter, Rect{360, -5, 100, 50}},
                                           AnchorCase{UiAnchor::TopRight, Rect{760, -5, 100, 50}},
                                           AnchorCase{UiAnchor::MiddleLeft, Rect{-40, 295, 100, 50}},
                                           AnchorCase{UiAnchor::MiddleCenter, Rect{360, 295, 100, 50}},
                                           AnchorCase{UiAnchor::MiddleRight, Rect{760, 295, 100, 50}},
                                           AnchorCase{UiAnchor::BottomLeft, Rect{-40, 595, 100, 50}},
                                           AnchorCase{UiAnchor::BottomCenter, Rect{360, 595, 100, 50}},
                                           AnchorCase{UiAnchor::BottomRight, Rect{760, 595, 100, 50}},
                                           AnchorCase{UiAnchor::Stretch, Rect{-40, -5, 900, 650}}));

// Worked in canvas units first: the window's top right corner is (220, 20), the offset moves the
// pivot to (215, 25), and a pivot of (1, 0) puts the button's left edge at 215 - 30 = 185. The
// scale 1280 / 640 = 2 then gives (370, 50) and 60 x 60.
TEST_F(CanvasTest, ChildPivotAndCanvasScaleCombine) {
    canvas.referenceResolution = {640, 480};
    gui.SetScreenSize({1280, 960});
    Panel& window = Add<Panel>("Window", canvasObject, {UiAnchor::TopLeft, {20, 20}, {200, 100}, {0, 0}});
    GameObject& group = world.CreateObject("Group");  // no element: passes the window's rect on
    group.transform().SetParent(&window.transform(), false);
    Button& close = Add<Button>("Close", group, {UiAnchor::TopRight, {-5, 5}, {30, 30}, {1, 0}});
    Frame();
    EXPECT_FLOAT_EQ(canvas.scale(), 2);
    EXPECT_EQ(window.screenRect(), (Rect{40, 40, 400, 200}));
    EXPECT_EQ(close.screenRect(), (Rect{370, 50, 60, 60}));
}

TEST_F(CanvasTest, FilledImageShowsItsShareFromTheLeft) {
    // The element is written ui::Image because engine::Image, the block of pixels used by Picture,
    // has the same short name.
    ui::Image& hp = Add<ui::Image>("HpBar", canvasObject, {UiAnchor::TopLeft, {152, 48}, {160, 19}, {0, 0}});
    hp.sprite = Picture("HpBar", 160, 19);
    hp.fillMethod = UiFillMethod::Horizontal;
    hp.fillAmount = 0.3f;
    Frame();
    const GuiRecordEntry* e = gui.record().FindByPicture("HpBar");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, GuiKind::Image);
    EXPECT_FLOAT_EQ(e->rect.x, 152);
    EXPECT_FLOAT_EQ(e->rect.width, 160 * 0.3f);
    EXPECT_FLOAT_EQ(e->rect.height, 19);

    hp.fillMethod = UiFillMethod::Vertical;
    Frame();
    // Looked up again because the record now describes a new frame. The filled height is 19 * 0.3
    // = 5.7, measured up from the bottom edge at 67.
    e = gui.record().FindByPicture("HpBar");
    EXPECT_FLOAT_EQ(e->rect.height, 19 * 0.3f);
    EXPECT_FLOAT_EQ(YMax(e->rect), 48 + 19) << "a vertical fill grows from the bottom";

    hp.fillAmount = 0;
    Frame();
    EXPECT_EQ(gui.record().FindByPicture("HpBar"), nullptr) << "an empty bar shows nothing";
}

TEST_F(CanvasTest, ButtonClickedThroughTheRecordRunsItsActions) {
    std::string log;
    // With Stretch, a size of zero means exactly as large as the parent, so this panel covers the
    // canvas.
    Panel& panel = Add<Panel>("StartUpPanel", canvasObject, {UiAnchor::Stretch, {0, 0}, {0, 0}});
    panel.color = {0, 0, 0, 0.5f};
    Button& start = Add<Button>("Start", panel.gameObject(), {UiAnchor::MiddleCenter, {0, 0}, {160, 40}});
    start.clickListeners = {[&] { log += "start;"; }, [&] { log += "ad;"; }};
    Add<Text>("Text", start.gameObject(), {UiAnchor::Stretch, {0, 0}, {0, 0}}).text = "New Game";
    Frame();

    // The caption is a separate Text child, yet the search returns the button that holds it, so a
    // click by text goes to something that can react.
    const GuiRecordEntry* e = gui.ClickByText("New Game");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, GuiKind::Button) << "the button carries its caption";
    // The press goes in here and the release with the next frame. Both listeners run on the
    // release, in list order.
    Frame();
    EXPECT_EQ(log, "");
    Frame();
    EXPECT_EQ(log, "start;ad;");

    start.interactable = false;
    Frame();
    // The button is still found when it is not interactable, but the click that follows runs no
    // listener. Once the panel is inactive, the search finds nothing at all.
    ASSERT_NE(gui.ClickByText("New Game"), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(log, "start;ad;") << "not interactable";

    panel.gameObject().SetActive(false);
    Frame();
    EXPECT_FALSE(gui.record().IsShown("New Game"));
    EXPECT_EQ(gui.ClickByText("New Game"), nullptr);
}

TEST_F(CanvasTest, PressReleasedOutsideTheButtonDoesNotClick) {
    int clicks = 0;
    Button& b = Add<Button>("B", canvasObject, {UiAnchor::TopLeft, {0, 0}, {100, 100}, {0, 0}});
    b.clickListeners.push_back([&] { ++clicks; });
    PointerAt({50, 50}, false);
    PointerAt({50, 50}, true);
    PointerAt({150, 50}, true);
    PointerAt({150, 50}, false);
    EXPECT_EQ(clicks, 0);
}

// The icon is a child of the slot, so moving onto it does not leave the slot: the log shows
// "+icon" without "-slot" before it. Only the move to (300, 300), outside both, ends the slot's
// hover.
TEST_F(CanvasTest, PointerEnterAndExitReachTheElementAndItsAncestors) {
    std::string log;
    Button& slot = Add<Button>("Slot", canvasObject, {UiAnchor::TopLeft, {0, 0}, {100, 100}, {0, 0}});
    ui::Image& icon = Add<ui::Image>("Icon", slot.gameObject(), {UiAnchor::TopLeft, {10, 10}, {20, 20}, {0, 0}});
    slot.pointerEnterListeners.push_back([&] { log += "+slot"; });
    slot.pointerExitListeners.push_back([&] { log += "-slot"; });
    icon.pointerEnterListeners.push_back([&] { log += "+icon"; });
    icon.pointerExitListeners.push_back([&] { log += "-icon"; });

    PointerAt({50, 50}, false);
    PointerAt({15, 15}, false);
    PointerAt({60, 60}, false);
    PointerAt({300, 300}, false);
    EXPECT_EQ(log, "+slot+icon-icon-slot");
}

TEST_F(CanvasTest, DraggedPanelFollowsThePointer) {
    Panel& panel = Add<Panel>("Inventory", canvasObject, {UiAnchor::MiddleCenter, {0, 0}, {200, 300}});
    panel.color = {0.1f, 0.1f, 0.1f, 1};
    // MoveTo puts the panel's centre on the pointer and keeps no distance from the place it was
    // grabbed. The press is at (320, 110), but the panel ends with its centre at (400, 200),
    // exactly where the pointer went.
    panel.dragListener = [&](vec2 p) { canvas.MoveTo(panel, p); };
    Add<Text>("Title", panel.gameObject(), {UiAnchor::TopCenter, {0, 20}, {100, 20}}).text = "Items";

    // The Text has no drag listener, so the press has to pass up to the panel. In the next frame
    // the listener runs, but the rectangle read afterwards is still the old one; the new position
    // shows one frame later.
    PointerAt({320, 110}, true);  // press on the title, a child of the panel
    PointerAt({400, 200}, true);
    EXPECT_EQ(panel.screenRect().Center(), vec2(320, 240)) << "moved from the next frame";
    PointerAt({400, 200}, false);
    EXPECT_EQ(panel.screenRect().Center(), vec2(400, 200));
    PointerAt({100, 100}, false);
    EXPECT_EQ(panel.screenRect().Center(), vec2(400, 200));
}

TEST_F(CanvasTest, InputFieldTakesTypingAfterAPress) {
    InputField& name = Add<InputField>("PlayerName", canvasObject, {UiAnchor::TopLeft, {10, 10}, {200, 30}, {0, 0}});
    name.text = "Loyce";
    name.characterLimit = 6;
    gui.input().typed = "x";
    Frame();
    EXPECT_EQ(name.text, "Loyce");
    ClickAt({50, 20});
    EXPECT_EQ(canvas.focused(), &name);
    gui.input().backspaces = 5;
    // The five backspaces clear "Loyce" first. Of the typed text the six characters "%n Ann" fit
    // the limit, and the exclamation marks are dropped.
    gui.input().typed = "%n Ann!!";
    Frame();
    EXPECT_EQ(name.text, "%n Ann");
    EXPECT_TRUE(gui.record().IsShown("%n Ann"));
    ClickAt({400, 400});
    EXPECT_EQ(canvas.focused(), nullptr);
}

// A listener may destroy the element that is calling it, together with its parent. The pointer is
// over the button at that time, so moving it to (0, 0) afterwards would call the exit listener if
// the canvas still remembered the button as hovered.
TEST_F(CanvasTest, ElementsDestroyedByTheirOwnClickGoAway) {
    Panel& dialog = Add<Panel>("Selection_YN", canvasObject, {UiAnchor::MiddleCenter, {0, 0}, {300, 200}});
    Button& ok = Add<Button>("OK", dialog.gameObject(), {UiAnchor::MiddleCenter, {0, 0}, {80, 30}});
    ok.clickListeners.push_back([&] { world.Destroy(&dialog.gameObject()); });
    ok.pointerExitListeners.push_back([] { FAIL() << "a destroyed element gets no more calls"; });
    Add<Text>("Text", ok.gameObject(), {UiAnchor::Stretch, {0, 0}, {0, 0}}).text = "OK";
    Frame();
    ASSERT_TRUE(testing_support::ClickText(world, "OK"));
    EXPECT_EQ(world.Find("Canvas/Selection_YN"), nullptr);
    PointerAt({0, 0}, false);
    EXPECT_FALSE(testing_support::Shows(world, "OK"));
}

// Two buttons cover the same area. The canvas is drawn first and so lies underneath, which means
// the immediate-mode button must get the click.
TEST_F(CanvasTest, CanvasDrawsBelowTheImmediateModeGui) {
    int immediate = 0;
    Add<Button>("B", canvasObject, {UiAnchor::TopLeft, {0, 0}, {100, 100}, {0, 0}});
    world.CreateObject("Hud").AddComponent<DrawC>().onGui = [&](Gui& g) {
        immediate += g.Button(Rect{0, 0, 100, 100}, "Top");
    };
    Frame();
    ClickAt({50, 50});
    EXPECT_EQ(immediate, 1);
    ASSERT_EQ(gui.record().entries().size(), 2u);
    EXPECT_EQ(gui.record().entries()[0].kind, GuiKind::Button);
    EXPECT_EQ(gui.record().entries()[1].text, "Top") << "canvas entries come first";
}

TEST_F(CanvasTest, PointerReachesOnlyTheTopmostCanvasUnderIt) {
    int hud = 0, window = 0;
    Add<Button>("HudButton", canvasObject, {UiAnchor::TopLeft, {0, 0}, {200, 200}, {0, 0}})
        .clickListeners.push_back([&] { ++hud; });
    GameObject& windowCanvas = world.CreateObject("WindowCanvas");
    // The higher sorting order lifts this canvas above the fixture's. Its panel has no listeners
    // but still stops the pointer, so the click at (150, 150) must not fall through to the button
    // below.
    windowCanvas.AddComponent<Canvas>().sortingOrder = 5;
    Add<Panel>("Inventory", windowCanvas, {UiAnchor::TopLeft, {100, 100}, {200, 200}, {0, 0}});
    ClickAt({150, 150});  // both canvases here: the window's panel is on top
    EXPECT_EQ(hud, 0);
    ClickAt({50, 50});
    EXPECT_EQ(hud, 1);

    world.CreateObject("Shop").AddComponent<DrawC>().onGui = [&](Gui& g) {
        g.Window(
            2, Rect{0, 0, 120, 120},
            [&](int) {
                window += g.Button(Rect{10, 30, 50, 50}, "Buy");
            },
            "Shop");
    };
    // Draws the window once before the click. The point (30, 50) then lies both in "Buy", which
    // covers (10, 30) to (60, 80), and in the canvas button beneath it.
    Frame();
    ClickAt({30, 50});
    EXPECT_EQ(window, 1);
    EXPECT_EQ(hud, 1) << "the immediate-mode window covers the canvas";
}

// Both components leave a doubled matrix behind. If it carried over, the label drawn second would
// be recorded at (20, 20, 20, 20).
TEST_F(CanvasTest, ComponentsGetAFreshMatrixInTheirGuiPass) {
    std::vector<Rect> rects;
    auto draw = [&](Gui& g) {
        rects.push_back(Rect{10, 10, 10, 10});
        g.Label(Rect{10, 10, 10, 10}, "x");
        g.ScaleToScreen({320, 240});  // left behind for whoever draws next
        g.enabled = false;
    };
    world.CreateObject("A").AddComponent<DrawC>().onGui = draw;
    world.CreateObject("B").AddComponent<DrawC>().onGui = draw;
    Frame();
    for (const GuiRecordEntry& e : gui.record().entries()) {
        EXPECT_EQ(e.rect, (Rect{10, 10, 10, 10}));
        EXPECT_TRUE(e.enabled || e.kind == GuiKind::Label);
    }
    EXPECT_EQ(gui.record().entries().size(), 2u);
}

TEST_F(CanvasTest, ContentBuildsACanvasWhoseButtonsSendMessages) {
    TempContent content;
    // This is a raw string, so the backslash and n in "Ann\nLevel 7" reach the JSON parser, which
    // makes the line break. The lookup further down is an ordinary literal with a real line break,
    // and the two match.
    const auto scene = content.Write("Title.json", R"({ "objects": [
        { "name": "Receiver", "components": [ { "type": "CounterC" } ] },
        { "name": "UI", "components": [ { "type": "Canvas", "referenceResolution": [640, 480] } ],
          "children": [
            { "name": "Hp", "components": [ { "type": "Image", "color": [1, 0, 0],
                "rect": { "anchor": "TopLeft", "offset": [10, 10], "size": [200, 20], "pivot": [0, 0] },
                "fillMethod": "Horizontal", "fillAmount": 0.3 } ] },
            { "name": "Slot2", "components": [ { "type": "Button",
                "rect": { "anchor": "MiddleCenter", "size": [160, 40] },
                "onClick": [ { "target": { "object": "Receiver" }, "message": "Count", "args": [2] } ] } ],
              "children": [ { "name": "Text", "components": [ { "type": "Text", "text": "Ann\nLevel 7",
                  "rect": { "anchor": "Stretch", "size": [0, 0] },
                  "style": { "alignment": "MiddleCenter", "fontSize": 16 } } ] } ] } ] } ] })");
    world.registry().Register<CounterC>();
    // The second load runs only if the first one failed, because the streamed message is evaluated
    // on failure alone.
    ASSERT_TRUE(world.LoadSceneNow(scene.string()).ok()) << world.LoadSceneNow(scene.string()).error;
    gui.SetScreenSize({1280, 960});
    Frame();
    const GuiRecordEntry* hp = Entry(GuiKind::Image);
    ASSERT_NE(hp, nullptr);
    // At scale 2 the bar starts at (20, 20) and would be 400 wide; the fill of 0.3 leaves 120, and
    // the height is 40.
    EXPECT_EQ(hp->rect, (Rect{20, 20, 400 * 0.3f, 40}));
    ASSERT_TRUE(testing_support::ClickText(world, "Ann\nLevel 7"));
    EXPECT_FALSE(testing_support::ClickText(world, "Continue"));
    // One click with the argument 2 gives 2. The failed search for "Continue" must not have added
    // to it.
    EXPECT_EQ(world.Find("Receiver")->GetComponent<CounterC>()->count, 2);
}

// Here nothing writes to the GUI's own input; position, button and touches all pass through the
// Input subsystem, whose y counts from the bottom.
TEST(GuiPointer, ComesFromTheWorldsInputFlippedToTheTopLeftOrigin) {
    testing_support::TestWorld world;
    Input& input = world.AddSubsystem<Input>(world, InputBindings{});
    Gui& gui = world.AddSubsystem<Gui>(world);  // no graphics: a 640 x 480 screen
    int mouseClicks = 0, touchClicks = 0;
    world.CreateObject("Menu").AddComponent<DrawC>().onGui = [&](Gui& g) {
        mouseClicks += g.Button(Rect{10, 10, 100, 30}, "Save Game");
        touchClicks += g.Button(Rect{10, 400, 100, 30}, "Quit Game");
    };
    input.MovePointer({50, 480 - 20});  // over "Save Game", counted from the bottom
    world.Run(1);
    EXPECT_EQ(gui.pointer().position, vec2(50, 20));
    input.SetKeyHeld("mouse 0", true);
    world.Run(1);
    input.SetKeyHeld("mouse 0", false);
    world.Run(2);
    EXPECT_EQ(mouseClicks, 1);

    // Flipped, this is y = 410, inside "Quit Game", which covers 400 to 430. Running for 0.3 s
    // leaves time for the 0.1 s touch to end and for the button to fire.
    input.TouchAt({60, 480 - 410}, 0.1f);  // a finger on "Quit Game"
    world.RunFor(0.3);
    EXPECT_EQ(touchClicks, 1);
}

// --- script steps --------------------------------------------------------------------------

TEST(GuiScriptSteps, ClickAndExpectFindControlsByText) {
    testing_support::TestWorld world;
    world.AddSubsystem<Gui>(world);
    ScriptRunner runner;
    // Teaches the runner the "click" and "expectGui" steps; without it the script below would use
    // steps the runner has not been given.
    AddGuiSteps(runner);
    int retries = 0;
    world.CreateObject("GameOver").AddComponent<DrawC>().onGui = [&](Gui& g) {
        g.ScaleToScreen();
        g.Box(Rect{220, 120, 200, 160}, "Game Over");
        retries += g.Button(Rect{240, 160, 160, 40}, "Retry");
    };
    // Draws the controls once, so the first script step already has a record to search.
    world.Step(testing_support::kFrame);

    ScriptOutcome ok = runner.RunSteps(world, Json::parse(R"([
        { "expectGui": "Game Over" }, { "click": "Retry" }, { "expectGui": "Continue", "shown": false } ])"),
                                       ".");
    EXPECT_TRUE(ok.passed) << ok.message;
    EXPECT_EQ(retries, 1);

    // A step that finds nothing must fail with a message that also lists what was drawn, so a
    // script's author can see which texts were available.
    ScriptOutcome missing = runner.RunSteps(world, Json::parse(R"([ { "click": "Continue" } ])"), ".");
    EXPECT_FALSE(missing.passed);
    EXPECT_NE(missing.message.find("no control shows \"Continue\""), std::string::npos) << missing.message;
    EXPECT_NE(missing.message.find("Button \"Retry\""), std::string::npos) << "lists what was drawn";

    ScriptOutcome shown = runner.RunSteps(world, Json::parse(R"([ { "expectGui": "Retry", "shown": false } ])"), ".");
    EXPECT_FALSE(shown.passed);
    EXPECT_NE(shown.message.find("a control shows \"Retry\""), std::string::npos) << shown.message;
}

// --- drawing through GL --------------------------------------------------------------------

// A round gem on a transparent square, so the picture is easy to spot in the screenshot.
std::vector<std::uint8_t> GemPixels(int size) {
    // Starts with zeros, so any pixel the loop skips stays fully transparent.
    std::vector<std::uint8_t> px(size_t(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the middle of each pixel to the middle of the picture, so both
            // distances stay within -0.5 and 0.5. The limit of 0.2 on the squared distance is a
            // radius of about 0.45, or 28.6 pixels at size 64.
            const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            if (dx * dx + dy * dy > 0.2f) continue;
            std::uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = 40;
            // Green falls from about 233 at the top of the gem to about 126 at the bottom, always
            // within a byte. The slope lets the drawing test notice a picture that is upside down.
            p[1] = std::uint8_t(120 + 120 * (0.5f - dy));
            p[2] = 230;
            p[3] = 255;
        }
    }
    return px;
}

TEST(GuiOnGl, WindowWithLabelButtonAndTextureDrawsOffscreen) {
    testing_support::TestWorld world;
    const testing_support::TempFolder shots("arpg-gui-shots");
    Graphics& graphics =
        AddGraphics(world, GraphicsMode::Offscreen, {shots.path()}, {"gui test", 800, 600, false, false});
    ASSERT_TRUE(graphics.drawing()) << "no offscreen GL here";
    Gui& gui = world.AddSubsystem<Gui>(world);
    // Clear of the bar, the window and the buttons, so the colours read later are those of
    // controls without the pointer over them.
    gui.input().pointer = {10, 10};
    world.CreateObject("Camera").AddComponent<Camera>().backgroundColor = {0.18f, 0.32f, 0.22f, 1};
    const Asset<Texture> gem(std::make_shared<Texture>(engine::Image{64, 64, GemPixels(64)}), "Gem");

    // A health bar at 30 % on a canvas under the window.
    GameObject& hud = world.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    // Makes an empty child object; the caller adds the component. Parents therefore have to be
    // created before their children.
    auto add = [&](const char* name, GameObject& parent) -> GameObject& {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&parent.transform(), false);
        return o;
    };
    GameObject& frameObject = add("Frame", hud);
    Panel& framePanel = frameObject.AddComponent<Panel>();
    // This canvas sets no reference resolution, so its rectangles are checked in real pixels. The
    // frame covers (20, 20) to (240, 64), and the bar centred in it runs from x = 30 to 230,
    // filled up to x = 90.
    framePanel.rect = {UiAnchor::TopLeft, {20, 20}, {220, 44}, {0, 0}};
    framePanel.color = {0, 0, 0, 0.6f};
    ui::Image& bar = add("HpBar", frameObject).AddComponent<ui::Image>();
    bar.rect = {UiAnchor::MiddleCenter, {0, 0}, {200, 24}};
    bar.color = {0.85f, 0.1f, 0.1f, 1};
    bar.fillMethod = UiFillMethod::Horizontal;
    bar.fillAmount = 0.3f;
    Text& hpText = add("HpText", frameObject).AddComponent<Text>();
    hpText.rect = {UiAnchor::Stretch, {0, 0}, {0, 0}};
    hpText.text = "30 / 100";
    hpText.style.alignment = TextAnchor::MiddleCenter;

    world.CreateObject("Status").AddComponent<DrawC>().onGui = [&](Gui& g) {
        g.ScaleToScreen();
        g.Window(
            0, Rect{180, 110, 280, 260},
            [&](int) {
                g.Label(Rect{20, 40, 240, 30}, "Level 7  Ann");
                g.Button(Rect{20, 90, 120, 40}, "Retry");
                g.DrawTexture(Rect{170, 80, 64, 64}, gem);
                g.Button(Rect{20, 160, 240, 70}, GuiContent("Potion x3", gem, "Heals 50 HP"));
            },
            "Status");
    };
    // The first step draws without a capture. The request is made between the steps, so the second
    // one produces the file that is read below.
    world.Step(testing_support::kFrame);
    graphics.RequestScreenshot("gui-window.png");
    world.Step(testing_support::kFrame);
    const std::string path = (shots / "gui-window.png").string();
    const ImageLoadResult shot = LoadImageFile(path);
    ASSERT_TRUE(shot.ok()) << shot.error;
    std::cout << "screenshot: " << path << "\n";

    // Both factors are 1.25 at 800 x 600. `at` takes positions in the 640 x 480 layout and applies
    // them, while `px` takes image pixels as they are, which suits the canvas bar.
    const vec2 s{800 / 640.f, 600 / 480.f};
    auto px = [&](int x, int y) {
        const std::uint8_t* p = shot.image.At(x, y);
        return glm::u8vec4(p[0], p[1], p[2], p[3]);
    };
    auto at = [&](float vx, float vy) { return px(int(vx * s.x), int(vy * s.y)); };
    // The camera's colour in bytes: 0.18, 0.32 and 0.22 times 255, rounded, are 46, 82 and 56.
    EXPECT_EQ(at(20, 400), glm::u8vec4(46, 82, 56, 255)) << "outside the window: the camera's background";
    // Adds the window's corner (180, 110), the gem's place in the window (170, 80) and half its
    // size of 64. The gem's blue is 230 and its red 40, so the limits leave room for filtering.
    const glm::u8vec4 gemCentre = at(180 + 170 + 32, 110 + 80 + 32);
    EXPECT_GT(gemCentre.z, 200) << "the texture is drawn";
    EXPECT_LT(gemCentre.x, 80);
    EXPECT_GT(at(180 + 170 + 32, 110 + 80 + 12).y, at(180 + 170 + 32, 110 + 80 + 52).y)
        << "the picture is upright: its lighter top at the top";
    // Five units in from the corner of "Retry", which keeps the sample on the background and off
    // the caption in the middle.
    const glm::u8vec4 button = at(180 + 25, 110 + 95);
    EXPECT_NEAR(button.x, 0.30f * 255, 3) << "the button's background";
    // Samples every half unit, or 0.625 pixels at this scale, so a single pixel can be counted
    // more than once. The limits below are numbers of samples, not of distinct pixels.
    auto brightPixels = [&](const Rect& virtualRect) {  // glyph pixels of white text
        int n = 0;
        for (float x = virtualRect.x; x < XMax(virtualRect); x += 0.5f)
            for (float y = virtualRect.y; y < YMax(virtualRect); y += 0.5f) n += at(x, y).x > 200;
        return n;
    };
    // x = 40 lies in the filled stretch from 30 to 90, where red is 0.85 * 255, about 217. x = 200
    // is past it, where the dark frame shows through.
    EXPECT_GT(px(40, 42).x, 200) << "the filled part of the canvas bar";
    EXPECT_LT(px(200, 42).x, 60) << "the empty part";
    EXPECT_GT(brightPixels(Rect(300, 114, 40, 16)), 20) << "the window title";
    EXPECT_GT(brightPixels(Rect(202, 152, 8, 16)), 10) << "the label's first letter";
    EXPECT_GT(brightPixels(Rect(250, 152, 30, 16)), 10) << "the label's last letters";
}

}  // namespace
}  // namespace engine
