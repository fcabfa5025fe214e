// GUI: one frame of a busy screen without graphics, as the headless runs and the arena pay for
// it: an inventory window of 16 icon buttons with tooltips and quantity labels, a status
// window, and a canvas HUD with three bars and their texts.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Times World::Step on a screen with two immediate-mode windows and a retained canvas, with no
// graphics subsystem added. The component issues both windows anew on each OnGUI call, while the
// canvas objects are built once before the loop. The Gui subsystem has to be added before the
// first Step, because OnGUI dereferences it without a check. Entry and vertex counts are reported
// beside the time to show how much GUI was produced.
class InventoryWindowC : public Component {
public:
    Asset<Texture> icon{std::make_shared<Texture>(engine::Image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255)}),
                        "Potion"};
    // Kept between calls because Window returns the rectangle to use next time, which lets a
    // dragged window keep its place.
    Rect windowRect{260, 140, 280, 385};
    void OnGUI() override {
        Gui& gui = *world().Get<Gui>();
        gui.ScaleToScreen();
        windowRect = gui.Window(
            1, windowRect,
            [&](int) {
                gui.Button(Rect{250, 2, 30, 30}, "X");
                gui.Box(Rect{20, 30, 240, 60}, gui.tooltip());
                for (int i = 0; i < 16; ++i) {
                    // Four cells to a row, 60 units apart: i = 6 is column 2, row 1, at (150,
                    // 175).
                    const Rect cell{30.f + 60 * (i % 4), 115.f + 60 * (i / 4), 50, 50};
                    gui.Button(cell, GuiContent(icon, "Potion\n\nHeals 50 HP"));
                    gui.Label(Rect{cell.x + 40, cell.y + 35, 20, 20}, std::to_string(i + 1));
                }
                gui.Label(Rect{20, 355, 150, 50}, "$ 1250");
                gui.DragWindow();
            },
            "Items");
        // The rectangle is a constant and the result is dropped, so this window stays where it is.
        // Its id 0 keeps it apart from the item window's 1.
        gui.Window(
            0, Rect{20, 140, 240, 320},
            [&](int) {
                static const char* kCaptions[] = {"Level", "STR", "DEF", "MATK", "MDEF", "EXP"};
                // The bound must match the number of captions above.
                for (int i = 0; i < 6; ++i) {
                    gui.Label(Rect{20, 40.f + 30 * i, 100, 50}, kCaptions[i]);
                    gui.Label(Rect{95, 40.f + 30 * i, 100, 50}, "42");
                    gui.Button(Rect{200, 40.f + 30 * i, 25, 25}, "+");
                }
            },
            "Status");
    }
    static void Describe(TypeBuilder<InventoryWindowC>&) {}
};

void BM_GuiBusyFrameWithoutGraphics(benchmark::State& state) {
    World world;
    Gui& gui = world.AddSubsystem<Gui>(world);
    gui.SetScreenSize({1280, 720});
    gui.input().pointer = {700, 400};

    GameObject& hud = world.CreateObject("Hud");
    hud.AddComponent<Canvas>().referenceResolution = {640, 480};
    for (int i = 0; i < 3; ++i) {
        GameObject& bar = world.CreateObject("Bar");
        bar.transform().SetParent(&hud.transform(), false);
        ui::Image& image = bar.AddComponent<ui::Image>();
        // Bars start 23 units apart and are 19 high, at 48, 71 and 94, which leaves a gap of 4.
        image.rect = {UiAnchor::TopLeft, {152, 48.f + 23 * i}, {160, 19}, {0, 0}};
        image.fillMethod = UiFillMethod::Horizontal;
        // Fills of 0.3, 0.6 and 0.9 keep all three bars partly filled.
        image.fillAmount = 0.3f * (i + 1);
        GameObject& label = world.CreateObject("Text");
        label.transform().SetParent(&bar.transform(), false);
        Text& text = label.AddComponent<Text>();
        text.rect = {UiAnchor::Stretch, {0, 0}, {0, 0}};
        text.text = "120 / 250";
    }
    world.CreateObject("Player").AddComponent<InventoryWindowC>();

    for (auto _ : state) world.Step(1.0f / 60.0f);
    // Read after the loop, so gathering the counts costs no measured time.
    state.counters["entries"] = static_cast<double>(gui.record().entries().size());
    state.counters["vertices"] = gui.surface().vertexCount();
}
BENCHMARK(BM_GuiBusyFrameWithoutGraphics)->Unit(benchmark::kMicrosecond);

}  // namespace
