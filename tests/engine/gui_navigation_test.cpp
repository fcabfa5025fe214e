/*
 * Tests moving the GUI focus by gamepad and keyboard, in windows drawn from OnGUI and on canvases.
 * Each test builds its controls in a GameplayWorld, runs frames, then reads the focused entry or
 * the rectangles in the GUI's record. Clicked buttons append their names to the string fired, so
 * its exact text shows which were clicked, in what order, and that no other was. The last test
 * measures how uiScale changes the drawn rectangles.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "support/GameplayWorld.h"

namespace engine {
namespace {

using testing_support::GameplayWorld;

// A world with input and GUI whose components' OnGUI the test writes as a function.
class Navigation : public ::testing::Test {
protected:
    GameplayWorld world;
    std::string fired;

    void Press(const char* control) {
        world.input->PressKey(control);
        world.Run(1);
    }
    // A press, then the frames the injected click takes to land.
    void Confirm(const char* control) {
        Press(control);
        world.Run(2);
    }
    std::string Focused() const {
        const GuiRecordEntry* e = world.gui->focused();
        return e ? e->text : std::string("(none)");
    }
};

// Draws a window of three buttons in a column and a fourth one beside it, over a button
// outside the window that must never take the focus.
class ThreeButtonWindow : public Component {
public:
    // Set by the test before the first frame, since OnGUI writes through it on a click.
    std::string* fired = nullptr;
    static void Describe(TypeBuilder<ThreeButtonWindow>&) {}
    void OnGUI() override {
        Gui& gui = *world().Get<Gui>();
        if (gui.Button({0, 0, 100, 30}, GuiContent("Behind"))) *fired += "Behind;";
        gui.Window(
            7, {100, 100, 300, 200},
            [&](int) {
                for (const char* name : {"One", "Two", "Three"}) {
                    // The second letter picks the row: n in One gives 30, w in Two 70, h in Three
                    // 110.
                    const float y = name[1] == 'n' ? 30 : name[1] == 'w' ? 70 : 110;
                    if (gui.Button({20, y, 100, 30}, GuiContent(name))) *fired += std::string(name) + ";";
                }
                // On the row of Two but drawn last, which makes the drawing order One, Two, Three,
                // Close.
                if (gui.Button({180, 70, 100, 30}, GuiContent("Close"))) *fired += "Close;";
            },
            "Pad");
    }
};

struct PadCase {
    const char* down;
    const char* right;
    const char* up;
    const char* confirm;
    // Null for the keyboard cases, which skip the cancel step.
    const char* cancel;
};

// Navigation is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ImmediateWindowByPad : public Navigation, public ::testing::WithParamInterface<PadCase> {};

TEST_P(ImmediateWindowByPad, FocusMovesThroughTheWindowAndConfirmClicksIt) {
    const PadCase c = GetParam();
    auto& w = world.CreateObject("Menu").AddComponent<ThreeButtonWindow>();
    w.fired = &fired;
    world.Run(1);
    EXPECT_EQ(Focused(), "(none)");

    Press(c.down);  // the first press only shows the focus
    EXPECT_EQ(Focused(), "One");
    Press(c.down);
    EXPECT_EQ(Focused(), "Two");
    Press(c.right);  // to the button beside it
    EXPECT_EQ(Focused(), "Close");
    Press(c.down);  // the nearest one below
    EXPECT_EQ(Focused(), "Three");
    Press(c.down);  // nothing below: on through the drawing order, wrapping
    EXPECT_EQ(Focused(), "Close");
    // Close shares its row with Two, so One is the only button above it.
    Press(c.up);
    EXPECT_EQ(Focused(), "One");
    Press(c.down);
    Press(c.down);
    EXPECT_EQ(Focused(), "Three");
    Confirm(c.confirm);
    EXPECT_EQ(fired, "Three;");
    if (c.cancel) {
        // The focus was last on Three, yet cancel clicks Close.
        Confirm(c.cancel);
        EXPECT_EQ(fired, "Three;Close;");
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ImmediateWindowByPad,
                         ::testing::Values(PadCase{"gamepad dpad down", "gamepad dpad right", "gamepad dpad up",
                                                   "gamepad a", "gamepad b"},
                                           PadCase{"down", "right", "up", "return", nullptr},
                                           PadCase{"down", "right", "up", "space", nullptr}));

TEST_F(Navigation, APointerPressHidesTheFocusAndPlayKeepsThePadForItself) {
    auto& w = world.CreateObject("Menu").AddComponent<ThreeButtonWindow>();
    w.fired = &fired;
    world.Run(1);
    Press("down");
    ASSERT_EQ(Focused(), "One");
    world.input->PressKey("mouse 0");
    world.Run(1);
    EXPECT_EQ(Focused(), "(none)");

    // Time running with the pointer locked to the camera: the d-pad casts skills, not focus.
    world.input->SetCursorLockState(CursorLockMode::Locked);
    // A press that would show the focus in a menu must now leave it hidden, and confirm must click
    // nothing.
    Press("gamepad dpad down");
    Confirm("gamepad a");
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_EQ(fired, "");
}

TEST_F(Navigation, TheFocusIsOutlinedOverTheControl) {
    auto& w = world.CreateObject("Menu").AddComponent<ThreeButtonWindow>();
    w.fired = &fired;
    world.Run(1);
    Press("down");
    const GuiRecordEntry* e = world.gui->focused();
    ASSERT_NE(e, nullptr);
    // The record holds screen coordinates: the window's corner (100, 100) plus the button's (20,
    // 30).
    EXPECT_EQ(e->rect, Rect(120, 130, 100, 30));
}

TEST_F(Navigation, ACanvasWindowWorksByPadToo) {
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<ui::Canvas>();
    auto add = [&](const char* name, float x) -> ui::Button& {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&root.transform(), false);
        auto& b = o.AddComponent<ui::Button>();
        // With this anchor and a zero pivot, offset is the position of the button's top left
        // corner.
        b.rect.anchor = ui::UiAnchor::TopLeft;
        b.rect.pivot = {0, 0};
        b.rect.offset = {x, 100};
        b.rect.size = {120, 40};
        // Captures the name pointer by value; it refers to a string literal, which outlives the
        // listener.
        b.clickListeners.push_back([this, name] { fired += std::string(name) + ";"; });
        return b;
    };
    add("Buy", 100);
    add("Sell", 300);
    world.Run(1);
    Press("gamepad dpad right");
    EXPECT_EQ(world.gui->focused()->rect, Rect(100, 100, 120, 40));
    Press("gamepad dpad right");
    EXPECT_EQ(world.gui->focused()->rect, Rect(300, 100, 120, 40));
    Confirm("gamepad a");
    EXPECT_EQ(fired, "Sell;");
}

TEST_F(Navigation, TheUiScaleGrowsTheVirtualScreenAndTheCanvases) {
    Rect button, panel;
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<ui::Canvas>();
    GameObject& o = world.CreateObject("Panel");
    o.transform().SetParent(&root.transform(), false);
    auto& p = o.AddComponent<ui::Panel>();
    p.rect.anchor = ui::UiAnchor::TopLeft;
    p.rect.pivot = {0, 0};
    p.rect.offset = {10, 10};
    p.rect.size = {100, 50};
    struct Drawer : Component {
        static void Describe(TypeBuilder<Drawer>&) {}
        void OnGUI() override {
            Gui& gui = *world().Get<Gui>();
            // Comes before the button so that the scaling applies to it.
            gui.ScaleToScreen();
            gui.Button({270, 220, 100, 40}, GuiContent("OK"));
        }
    };
    world.CreateObject("Drawer").AddComponent<Drawer>();
    auto measure = [&] {
        world.Run(1);
        // The rectangles are copied, so no pointer into the record is kept across frames.
        button = world.gui->record().FindByText("OK")->rect;
        for (const GuiRecordEntry& e : world.gui->record().entries())
            if (e.kind == GuiKind::Panel) panel = e.rect;
    };
    measure();
    EXPECT_EQ(button, Rect(270, 220, 100, 40));
    EXPECT_EQ(panel, Rect(10, 10, 100, 50));
    // Distances from the centre grow by 1.5: x = 320 + (270 - 320) x 1.5 = 245 and y = 240 + (220
    // - 240) x 1.5 = 210.
    world.gui->uiScale = 1.5f;
    measure();
    // About the screen's centre (320, 240) for the virtual screen; from the corner for a canvas.
    EXPECT_EQ(button, Rect(245, 210, 150, 60));
    // Offset and size both scale from the corner: 10 x 1.5 = 15, 100 x 1.5 = 150, 50 x 1.5 = 75.
    EXPECT_EQ(panel, Rect(15, 15, 150, 75));
}

}  // namespace
}  // namespace engine
