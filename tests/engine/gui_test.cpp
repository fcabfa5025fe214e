#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSnapshot.h"
#include "engine/gui/TextEditing.h"

namespace engine {
namespace {

// Drives a Gui frame by frame with a pointer the test moves by hand.
class GuiTest : public ::testing::Test {
  protected:
    Gui gui;
    GuiInput input;
    glm::vec2 screen{640, 480};
    std::function<void()> draw = [] {};

    void Frame() {
        gui.BeginFrame(screen, input);
        draw();
        gui.EndFrame();
        input.typed.clear();
        input.backspaces = 0;
    }
    void PointerAt(glm::vec2 p, bool down) {
        input.pointer = p;
        input.pointerDown = down;
        Frame();
    }
    // Press at `p` in one frame, release in the next.
    void ClickAt(glm::vec2 p) {
        PointerAt(p, true);
        PointerAt(p, false);
    }
};

// --- immediate-mode buttons ----------------------------------------------------------------

struct ScreenCase {
    float width, height;
};

class GuiButtonOnScreen : public GuiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GuiButtonOnScreen, FiresOnReleaseOverTheVirtualRectangleScaledToTheScreen) {
    screen = {GetParam().width, GetParam().height};
    const glm::vec2 scale = screen / glm::vec2(640, 480);
    int clicks = 0, frames = 0;
    draw = [&] {
        gui.ScaleToScreen({640, 480});
        if (gui.Button(Rect(270, 200, 100, 40), "OK")) ++clicks;
        ++frames;
    };
    const glm::vec2 inside = glm::vec2(365, 235) * scale;  // near the far corner of the button
    const glm::vec2 outside = glm::vec2(375, 245) * scale;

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
                         ::testing::Values(ScreenCase{640, 480}, ScreenCase{1280, 720},
                                           ScreenCase{1920, 1080}, ScreenCase{800, 1280}));

TEST_F(GuiTest, ButtonReleasedElsewhereDoesNotFire) {
    int a = 0, b = 0;
    draw = [&] {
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
    for (int i = 0; i < 4; ++i) PointerAt({25, 25}, true);
    PointerAt({25, 25}, false);
    EXPECT_EQ(fired, 4);
}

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
    Frame();
    ASSERT_NE(gui.ClickByText("Retry"), nullptr);
    EXPECT_EQ(gui.ClickByText("Continue"), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(retry, 1);
    EXPECT_EQ(quit, 0);
    EXPECT_TRUE(gui.record().IsShown("Game Over"));
}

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
    PointerAt({150, 110}, true);
    EXPECT_EQ(windowRect, Rect(100, 100, 200, 150));
    PointerAt({250, 160}, true);
    EXPECT_EQ(windowRect, Rect(200, 150, 200, 150));
    PointerAt({260, 170}, false);
    EXPECT_EQ(windowRect, Rect(210, 160, 200, 150));
    PointerAt({400, 400}, false);
    EXPECT_EQ(windowRect, Rect(210, 160, 200, 150)) << "released: the window stays";
    EXPECT_EQ(gui.record().FindByText("Status")->rect, Rect(210, 160, 200, 150));
}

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
                closed += gui.Button(Rect(250, 2, 30, 30), "X");
                gui.DragWindow();
            },
            "Items");
    };
    Frame();
    EXPECT_EQ(gui.record().FindByText("X")->rect, Rect(350, 102, 30, 30));
    PointerAt({360, 110}, true);
    PointerAt({300, 150}, true);
    PointerAt({360, 110}, false);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(windowRect, Rect(100, 100, 300, 200)) << "the button's press started no drag";
}

TEST_F(GuiTest, WindowShieldsTheControlsBelowIt) {
    int below = 0, inside = 0;
    draw = [&] {
        below += gui.Button(Rect(0, 0, 640, 480), "Backdrop");
        gui.Window(
            0, Rect(100, 100, 200, 200),
            [&](int) { inside += gui.Button(Rect(10, 30, 100, 40), "Inside"); }, "Front");
    };
    Frame();
    ClickAt({150, 150});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(inside, 1);
    ClickAt({50, 50});
    EXPECT_EQ(below, 1);
}

TEST_F(GuiTest, ClickBringsAWindowToTheFront) {
    int a = 0, b = 0;
    draw = [&] {
        gui.Window(
            1, Rect(0, 0, 200, 200), [&](int) { a += gui.Button(Rect(100, 100, 50, 50), "A"); },
            "One");
        gui.Window(
            2, Rect(50, 50, 200, 200), [&](int) { b += gui.Button(Rect(50, 50, 50, 50), "B"); },
            "Two");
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

    ClickAt({50, 20});
    input.backspaces = 5;
    input.typed = "Ann";
    Frame();
    EXPECT_EQ(text, "Ann");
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
    size_t limit;
    const char* after;
};

class TextTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TextTyping, EditsAtTheEndByCharacters) {
    const TypingCase& c = GetParam();
    std::string text = c.before;
    ApplyTyping(text, c.typed, c.backspaces, c.limit);
    EXPECT_EQ(text, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextTyping,
                         ::testing::Values(TypingCase{"", "12", 0, 2, "12"},
                                           TypingCase{"1", "23", 0, 2, "12"},
                                           TypingCase{"Zoë", "", 1, 10, "Zo"},
                                           TypingCase{"ab", "", 5, 10, ""},
                                           TypingCase{"", "a\nb\tc\x1b", 0, 10, "abc"},
                                           TypingCase{"", "é€x", 0, 2, "é€"},
                                           TypingCase{"",
                                                      "a\xff\xfe"
                                                      "b",
                                                      0, 10, "ab"},
                                           TypingCase{"", "%s%n%d", 0, 10, "%s%n%d"}));

// --- labels, boxes, textures, tooltips -----------------------------------------------------

TEST_F(GuiTest, PlayerTextIsDrawnAsItIs) {
    const std::string name = "%s%n%x{}%%";
    draw = [&] { gui.Label(Rect(10, 10, 200, 30), "Name: " + name); };
    Frame();
    EXPECT_TRUE(gui.record().IsShown("Name: %s%n%x{}%%"));
    EXPECT_GT(gui.surface().vertexCount(), 4 * 10) << "every character was laid out as a glyph";
}

TEST_F(GuiTest, TextureGaugeIsRecordedAtItsPartialWidth) {
    GuiTexture gauge{"StaminaGauge", {300, 10}};
    draw = [&] {
        gui.ScaleToScreen();
        gui.DrawTexture(Rect(170, 360, 300 * 0.25f, 10), &gauge);
        gui.DrawTexture(Rect(0, 0, 10, 10), nullptr);
    };
    screen = {1280, 480};
    Frame();
    const GuiRecordEntry* e = gui.record().FindByPicture("StaminaGauge");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, GuiKind::Texture);
    EXPECT_EQ(e->rect, Rect(340, 360, 150, 10));
    EXPECT_EQ(gui.record().entries().size(), 1u) << "a missing texture draws nothing";
}

TEST_F(GuiTest, TooltipFollowsTheControlUnderThePointer) {
    GuiTexture potion{"Potion", {32, 32}};
    std::string boxBefore, boxAfter;
    draw = [&] {
        gui.Box(Rect(20, 30, 240, 60), gui.tooltip());
        boxBefore = std::string(gui.tooltip());
        gui.Button(Rect(30, 115, 50, 50), GuiContent(&potion, "Potion\n\nHeals 50 HP"));
        gui.Button(Rect(90, 115, 50, 50), GuiContent(&potion, "Ether"));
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
    EXPECT_EQ(gui.record().entries().size(), 4u);
}

TEST(GuiFont, MissingFontFallsBackToTheBuiltInOne) {
    Gui gui("/nonexistent/font.ttf");
    EXPECT_EQ(gui.surface().fontFile(), "");
    gui.BeginFrame({640, 480}, {});
    gui.Label(Rect(0, 0, 100, 20), "Still drawn");
    gui.EndFrame();
    EXPECT_GT(gui.surface().vertexCount(), 0);
}

// --- styles and skins ----------------------------------------------------------------------

TEST(GuiStyleJson, ReadsAStyleSheetOverTheDefaults) {
    auto j = nlohmann::json::parse(R"({
        "styles": { "Hud": { "fontSize": 20, "textColor": "#00FF0080", "alignment": "MiddleCenter", "wordWrap": true } },
        "skins": { "Fantasy": { "button": { "fontSize": 18 }, "styles": { "Title": { "textColor": [1, 0, 0] } } } } })");
    GuiStyleSheet sheet = GuiStyleSheet::FromJson(j, "styles.json");
    const GuiStyle& hud = sheet.styles.at("Hud");
    EXPECT_EQ(hud.fontSize, 20);
    EXPECT_EQ(hud.textColor, glm::vec4(0, 1, 0, 128 / 255.f));
    EXPECT_EQ(hud.alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(hud.wordWrap);
    const GuiSkin& skin = sheet.skins.at("Fantasy");
    EXPECT_EQ(skin.button.fontSize, 18);
    EXPECT_EQ(skin.button.background, GuiSkin::Default().button.background);
    ASSERT_NE(skin.FindStyle("Title"), nullptr);
    EXPECT_EQ(skin.FindStyle("Title")->textColor, glm::vec4(1, 0, 0, 1));
}

struct BadStyleCase {
    const char* json;
    const char* message;
};

class GuiStyleJsonErrors : public ::testing::TestWithParam<BadStyleCase> {};

TEST_P(GuiStyleJsonErrors, NameTheFileAndPath) {
    try {
        GuiStyleSheet::FromJson(nlohmann::json::parse(GetParam().json), "styles.json");
        FAIL() << "accepted";
    } catch (const GuiStyleError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuiStyleJsonErrors,
    ::testing::Values(BadStyleCase{R"({"styles": {"A": {"fontsize": 3}}})",
                                   "styles.json.styles.A.fontsize: unknown style field"},
                      BadStyleCase{R"({"styles": {"A": {"alignment": "Middle"}}})",
                                   "styles.json.styles.A.alignment: expected one of UpperLeft ... "
                                   "LowerRight, found \"Middle\""},
                      BadStyleCase{R"({"styles": {"A": {"textColor": "#12"}}})",
                                   "styles.json.styles.A.textColor: expected a colour \"#RRGGBB\" "
                                   "or \"#RRGGBBAA\", found \"#12\""},
                      BadStyleCase{
                          R"({"skins": {"S": {"button": {"textColor": [1, "x", 0]}}}})",
                          "styles.json.skins.S.button.textColor.1: expected a number, found \"x\""},
                      BadStyleCase{R"({"skins": {"S": {"buton": {}}}})",
                                   "styles.json.skins.S.buton: unknown skin field"},
                      BadStyleCase{R"([1])", "styles.json: expected an object, found [1]"}));

// --- canvas --------------------------------------------------------------------------------

class CanvasTest : public GuiTest {
  protected:
    UiCanvas canvas;
    CanvasTest() {
        draw = [this] { canvas.Update(gui); };
    }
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

TEST_P(CanvasAnchors, PlaceTheRectangleRelativeToTheScreen) {
    screen = {800, 600};
    UiNode& n = canvas.root.AddChild("Box", UiPanel{});
    n.rect = {GetParam().anchor, {10, 20}, {100, 50}, {0.5f, 0.5f}};
    Frame();
    EXPECT_EQ(Entry(GuiKind::Panel)->rect, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, CanvasAnchors,
    ::testing::Values(AnchorCase{UiAnchor::TopLeft, Rect(-40, -5, 100, 50)},
                      AnchorCase{UiAnchor::TopCenter, Rect(360, -5, 100, 50)},
                      AnchorCase{UiAnchor::TopRight, Rect(760, -5, 100, 50)},
                      AnchorCase{UiAnchor::MiddleLeft, Rect(-40, 295, 100, 50)},
                      AnchorCase{UiAnchor::MiddleCenter, Rect(360, 295, 100, 50)},
                      AnchorCase{UiAnchor::MiddleRight, Rect(760, 295, 100, 50)},
                      AnchorCase{UiAnchor::BottomLeft, Rect(-40, 595, 100, 50)},
                      AnchorCase{UiAnchor::BottomCenter, Rect(360, 595, 100, 50)},
                      AnchorCase{UiAnchor::BottomRight, Rect(760, 595, 100, 50)},
                      AnchorCase{UiAnchor::Stretch, Rect(-40, -5, 900, 650)}));

TEST_F(CanvasTest, ChildPivotAndScaleCombine) {
    canvas.referenceResolution = {640, 480};
    screen = {1280, 960};
    UiNode& window = canvas.root.AddChild("Window", UiPanel{});
    window.rect = {UiAnchor::TopLeft, {20, 20}, {200, 100}, {0, 0}};
    UiNode& close = window.AddChild("Close", UiButton{});
    close.rect = {UiAnchor::TopRight, {-5, 5}, {30, 30}, {1, 0}};
    Frame();
    EXPECT_FLOAT_EQ(canvas.scale(), 2);
    EXPECT_EQ(window.screenRect(), Rect(40, 40, 400, 200));
    EXPECT_EQ(close.screenRect(), Rect(370, 50, 60, 60));
}

TEST_F(CanvasTest, FilledImageShowsItsShareFromTheLeft) {
    GuiTexture bar{"HpBar", {160, 19}};
    UiNode& hp =
        canvas.root.AddChild("HpBar", UiImage{&bar, {1, 0, 0, 1}, UiFillMethod::Horizontal, 0.3f});
    hp.rect = {UiAnchor::TopLeft, {152, 48}, {160, 19}, {0, 0}};
    Frame();
    const GuiRecordEntry* e = gui.record().FindByPicture("HpBar");
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->rect.x, 152);
    EXPECT_FLOAT_EQ(e->rect.width, 160 * 0.3f);
    EXPECT_FLOAT_EQ(e->rect.height, 19);

    hp.As<UiImage>()->fillAmount = 0;
    Frame();
    EXPECT_EQ(gui.record().FindByPicture("HpBar"), nullptr) << "an empty bar shows nothing";
}

TEST_F(CanvasTest, ButtonClickedThroughTheRecordRunsItsActions) {
    std::string log;
    UiNode& panel = canvas.root.AddChild("StartUpPanel", UiPanel{{nullptr, {0, 0, 0, 0.5f}}});
    panel.rect = {UiAnchor::Stretch, {0, 0}, {0, 0}};
    UiNode& start = panel.AddChild(
        "Start", UiButton{{}, true, {[&] { log += "start;"; }, [&] { log += "ad;"; }}});
    start.rect = {UiAnchor::MiddleCenter, {0, 0}, {160, 40}};
    start.AddChild("Text", UiText{"New Game"}).rect = {UiAnchor::Stretch, {0, 0}, {0, 0}};
    Frame();

    const GuiRecordEntry* e = gui.ClickByText("New Game");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, GuiKind::Button) << "the button carries its caption";
    Frame();
    EXPECT_EQ(log, "");
    Frame();
    EXPECT_EQ(log, "start;ad;");

    start.As<UiButton>()->interactable = false;
    Frame();
    gui.ClickByText("New Game");
    Frame();
    Frame();
    EXPECT_EQ(log, "start;ad;") << "not interactable";

    panel.active = false;
    Frame();
    EXPECT_FALSE(gui.record().IsShown("New Game"));
    EXPECT_EQ(gui.ClickByText("New Game"), nullptr);
}

TEST_F(CanvasTest, PointerEnterAndExitReachTheElementAndItsAncestors) {
    std::string log;
    UiNode& slot = canvas.root.AddChild("Slot", UiButton{});
    slot.rect = {UiAnchor::TopLeft, {0, 0}, {100, 100}, {0, 0}};
    UiNode& icon = slot.AddChild("Icon", UiImage{});
    icon.rect = {UiAnchor::TopLeft, {10, 10}, {20, 20}, {0, 0}};
    slot.events.onPointerEnter.push_back([&] { log += "+slot"; });
    slot.events.onPointerExit.push_back([&] { log += "-slot"; });
    icon.events.onPointerEnter.push_back([&] { log += "+icon"; });
    icon.events.onPointerExit.push_back([&] { log += "-icon"; });

    PointerAt({50, 50}, false);
    PointerAt({15, 15}, false);
    PointerAt({60, 60}, false);
    PointerAt({300, 300}, false);
    EXPECT_EQ(log, "+slot+icon-icon-slot");
}

TEST_F(CanvasTest, DraggedPanelFollowsThePointer) {
    UiNode& panel = canvas.root.AddChild("Inventory", UiPanel{{nullptr, {0.1f, 0.1f, 0.1f, 1}}});
    panel.rect = {UiAnchor::MiddleCenter, {0, 0}, {200, 300}};
    panel.events.onDrag = [&](glm::vec2 p) { canvas.MoveTo(panel, p); };
    UiNode& label = panel.AddChild("Title", UiText{"Items"});
    label.rect = {UiAnchor::TopCenter, {0, 20}, {100, 20}};

    PointerAt({320, 110}, true);  // press on the title, a child of the panel
    PointerAt({400, 200}, true);
    EXPECT_EQ(panel.screenRect().center(), glm::vec2(320, 240)) << "moved from the next frame";
    PointerAt({400, 200}, false);
    EXPECT_EQ(panel.screenRect().center(), glm::vec2(400, 200));
    PointerAt({100, 100}, false);
    EXPECT_EQ(panel.screenRect().center(), glm::vec2(400, 200));
}

TEST_F(CanvasTest, InputFieldTakesTypingAfterAPress) {
    UiNode& name = canvas.root.AddChild("PlayerName", UiInputField{});
    name.rect = {UiAnchor::TopLeft, {10, 10}, {200, 30}, {0, 0}};
    auto& field = *name.As<UiInputField>();
    field.text = "Loyce";
    field.characterLimit = 6;
    input.typed = "x";
    Frame();
    EXPECT_EQ(field.text, "Loyce");
    ClickAt({50, 20});
    EXPECT_EQ(canvas.focused(), &name);
    input.backspaces = 5;
    input.typed = "%n Ann!!";
    Frame();
    EXPECT_EQ(field.text, "%n Ann");
    EXPECT_TRUE(gui.record().IsShown("%n Ann"));
    ClickAt({400, 400});
    EXPECT_EQ(canvas.focused(), nullptr);
}

TEST_F(CanvasTest, ElementsDestroyedByTheirOwnClickGoAway) {
    UiNode& dialog = canvas.root.AddChild("Selection_YN", UiPanel{});
    dialog.rect = {UiAnchor::MiddleCenter, {0, 0}, {300, 200}};
    UiNode& ok = dialog.AddChild("OK", UiButton{});
    ok.rect = {UiAnchor::MiddleCenter, {0, 0}, {80, 30}};
    ok.As<UiButton>()->onClick.push_back([&] { dialog.Destroy(); });
    ok.events.onPointerExit.push_back([] { FAIL() << "a destroyed element gets no more calls"; });
    ok.AddChild("Text", UiText{"OK"}).rect = {UiAnchor::Stretch, {0, 0}, {0, 0}};
    Frame();
    gui.ClickByText("OK");
    Frame();
    Frame();
    EXPECT_EQ(canvas.root.Find("Selection_YN"), nullptr);
    PointerAt({0, 0}, false);
    EXPECT_TRUE(canvas.root.children().empty());
    EXPECT_FALSE(gui.record().IsShown("OK"));
}

TEST_F(CanvasTest, CanvasDrawsBelowTheImmediateModeGui) {
    int immediate = 0;
    UiNode& b = canvas.root.AddChild("B", UiButton{});
    b.rect = {UiAnchor::TopLeft, {0, 0}, {100, 100}, {0, 0}};
    draw = [&] {
        canvas.Update(gui);
        immediate += gui.Button(Rect(0, 0, 100, 100), "Top");
    };
    ClickAt({50, 50});
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(gui.record().entries()[0].kind, GuiKind::Button);
    EXPECT_EQ(gui.record().entries()[1].text, "Top") << "canvas entries come first";
}

TEST(UiNodePaths, FindWalksNamesSeparatedBySlashes) {
    UiNode root("Canvas");
    UiNode& slots = root.AddChild("SlotsPanel");
    UiNode& slot2 = slots.AddChild("Slot2");
    UiNode& text = slot2.AddChild("Text", UiText{"Ann\nLevel 7"});
    EXPECT_EQ(root.Find("SlotsPanel/Slot2/Text"), &text);
    EXPECT_EQ(root.Find("SlotsPanel/Slot3"), nullptr);
    EXPECT_EQ(text.parent(), &slot2);
}

TEST(UiAnchorNames, ParseEveryPreset) {
    UiAnchor a;
    EXPECT_TRUE(ParseUiAnchor("BottomRight", a));
    EXPECT_EQ(a, UiAnchor::BottomRight);
    EXPECT_TRUE(ParseUiAnchor("Stretch", a));
    EXPECT_EQ(a, UiAnchor::Stretch);
    EXPECT_FALSE(ParseUiAnchor("Bottom", a));
}

// --- drawing through GL --------------------------------------------------------------------

// A round gem on a transparent square, so the picture is easy to spot in the screenshot.
std::vector<std::uint8_t> GemPixels(int size) {
    std::vector<std::uint8_t> px(size_t(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            if (dx * dx + dy * dy > 0.2f) continue;
            std::uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = 40;
            p[1] = std::uint8_t(120 + 120 * (0.5f - dy));
            p[2] = 230;
            p[3] = 255;
        }
    }
    return px;
}

TEST(GuiOnGl, WindowWithLabelButtonAndTextureDrawsOffscreen) {
    GuiSnapshot snapshot(800, 600);  // outlives the Gui, which keeps GL objects in its context
    ASSERT_TRUE(snapshot.ok()) << snapshot.error();
    Gui gui;
    const GuiTexture gem = snapshot.MakeTexture("Gem", 64, 64, GemPixels(64));
    ASSERT_NE(gem.glTexture, 0u);

    UiCanvas hud;  // a health bar at 30 % under the window
    UiNode& frameNode = hud.root.AddChild("Frame", UiPanel{{nullptr, {0, 0, 0, 0.6f}}});
    frameNode.rect = {UiAnchor::TopLeft, {20, 20}, {220, 44}, {0, 0}};
    UiNode& bar = frameNode.AddChild(
        "HpBar", UiImage{nullptr, {0.85f, 0.1f, 0.1f, 1}, UiFillMethod::Horizontal, 0.3f});
    bar.rect = {UiAnchor::MiddleCenter, {0, 0}, {200, 24}};
    UiText hpText{"30 / 100"};
    hpText.style.alignment = TextAnchor::MiddleCenter;
    frameNode.AddChild("HpText", hpText).rect = {UiAnchor::Stretch, {0, 0}, {0, 0}};

    GuiInput input;
    input.pointer = {10, 10};
    auto frame = [&] {
        gui.BeginFrame({800, 600}, input);
        hud.Update(gui);
        gui.ScaleToScreen();
        gui.Window(
            0, Rect(180, 110, 280, 260),
            [&](int) {
                gui.Label(Rect(20, 40, 240, 30), "Level 7  Ann");
                gui.Button(Rect(20, 90, 120, 40), "Retry");
                gui.DrawTexture(Rect(170, 80, 64, 64), &gem);
                gui.Button(Rect(20, 160, 240, 70), GuiContent("Potion x3", &gem, "Heals 50 HP"));
            },
            "Status");
        gui.EndFrame();
    };
    frame();
    frame();
    const std::string path = (std::filesystem::current_path() / "gui-window.png").string();
    ASSERT_TRUE(snapshot.Capture(gui.surface(), {0.18f, 0.32f, 0.22f, 1}, path))
        << snapshot.error();
    std::cout << "screenshot: " << path << "\n";

    const glm::vec2 s{800 / 640.f, 600 / 480.f};
    auto at = [&](float vx, float vy) { return snapshot.PixelAt(int(vx * s.x), int(vy * s.y)); };
    EXPECT_EQ(at(20, 400), glm::u8vec4(46, 82, 56, 255)) << "outside the window: the clear colour";
    const glm::u8vec4 gemCentre = at(180 + 170 + 32, 110 + 80 + 32);
    EXPECT_GT(gemCentre.z, 200) << "the texture is drawn";
    EXPECT_LT(gemCentre.x, 80);
    const glm::u8vec4 button = at(180 + 25, 110 + 95);
    EXPECT_NEAR(button.x, 0.30f * 255, 3) << "the button's background";
    auto brightPixels = [&](const Rect& virtualRect) {  // glyph pixels of white text
        int n = 0;
        for (float x = virtualRect.x; x < virtualRect.xMax(); x += 0.5f)
            for (float y = virtualRect.y; y < virtualRect.yMax(); y += 0.5f) n += at(x, y).x > 200;
        return n;
    };
    EXPECT_GT(snapshot.PixelAt(40, 42).x, 200) << "the filled part of the canvas bar";
    EXPECT_LT(snapshot.PixelAt(200, 42).x, 60) << "the empty part";
    EXPECT_GT(brightPixels(Rect(300, 114, 40, 16)), 20) << "the window title";
    EXPECT_GT(brightPixels(Rect(202, 152, 8, 16)), 10) << "the label's first letter";
    EXPECT_GT(brightPixels(Rect(250, 152, 30, 16)), 10) << "the label's last letters";
}

}  // namespace
}  // namespace engine
