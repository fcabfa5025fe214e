/*
 * Runs the immediate-mode status window: a key or an outside call toggles it, and each GUI pass
 * while it is open draws the player's stats and handles its buttons. Opening pauses the game and
 * closing resumes it, so both go through OnOffMenu, including the window's own X button. Stats are
 * read directly from the StatusC on the same object, and the plus buttons change them through the
 * shared spending rule.
 */
#include "hud/StatusWindowC.h"

#include <string>

#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/StatusPoints.h"
#include "status/StatusC.h"

namespace game {
namespace {

constexpr int kWindowId = 0;

}  // namespace

void StatusWindowC::Describe(engine::TypeBuilder<StatusWindowC>& t) {
    using C = StatusWindowC;
    t.Field("show", &C::show)
        .Field("textStyle", &C::textStyle)
        .Field("textStyle2", &C::textStyle2)
        .Field("skin", &C::skin)
        .Field("windowRect", &C::windowRect)
        .Field("originalRect", &C::originalRect)
        .Field("nativeSize", &C::nativeSize)
        .Method("OnOffMenu", &C::OnOffMenu)
        .Method("ResetPosition", &C::ResetPosition);
}

void StatusWindowC::Start() {
    // The starting rectangle becomes the one ResetPosition returns to, replacing any value
    // `originalRect` was given before.
    originalRect = windowRect;
}

void StatusWindowC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown("c")) OnOffMenu();
}

void StatusWindowC::OnOffMenu() {
    // Closing is handled before the pause test, because this window's own pause would otherwise
    // keep it from being closed.
    if (show) {
        show = false;
        ResumeFromWindow(world());
        return;
    }
    if (GamePaused(world())) return;  // another window holds the game paused
    show = true;
    PauseForWindow(world());
    ResetPosition();
}

void StatusWindowC::ResetPosition() {
    const auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    // Some of the window must remain within reach. On a screen 800 wide, x = 769 is kept while 770
    // resets the window, as does −70 or less on either axis.
    const bool offScreen = windowRect.x >= gui->screenWidth() - 30 || windowRect.y >= gui->screenHeight() - 30 ||
                           windowRect.x <= -70 || windowRect.y <= -70;
    if (offScreen) windowRect = originalRect;
}

void StatusWindowC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    auto* status = gameObject().GetComponent<StatusC>();
    if (!gui || !status || !show) return;
    gui->ScaleToScreen(nativeSize);
    gui->skin = skin.get();
    // The returned rectangle is stored so that a drag carries over to the next pass.
    windowRect = gui->Window(
        kWindowId, windowRect,
        [&](int) {
            DrawContents(*gui, *status);
            gui->DragWindow();
        },
        "Status");
}

void StatusWindowC::DrawContents(engine::Gui& gui, StatusC& status) {
    const struct {
        const char* text;
        float y;
        float width;
    } captions[] = {{"Level", 40, 100}, {"STR", 70, 100},  {"DEF", 100, 100},     {"MATK", 130, 100},
                    {"MDEF", 160, 100}, {"EXP", 220, 100}, {"Next LV", 250, 100}, {"Status Point", 280, 120}};
    for (const auto& c : captions) gui.Label({20, c.y, c.width, 50}, c.text, &textStyle);
    // Returns at once on closing, so no values are drawn and no point can be spent in that pass.
    if (gui.Button({200, 5, 30, 30}, "X")) {
        OnOffMenu();
        return;
    }
    // The "Next LV" row shows what is still missing: with `maxExp` 100 and `exp` 30 it reads 70.
    const struct {
        int value;
        float x, y;
    } values[] = {{status.level, 30, 40},
                  {status.atk, 70, 70},
                  {status.def, 70, 100},
                  {status.matk, 70, 130},
                  {status.mdef, 70, 160},
                  {status.exp, 95, 220},
                  {status.maxExp - status.exp, 95, 250},
                  {status.statusPoint, 95, 280}};
    for (const auto& v : values) gui.Label({v.x, v.y, 100, 50}, std::to_string(v.value), &textStyle2);
    if (status.statusPoint <= 0) return;
    // The loop index is both the stat number and the row: stat 2 puts its button at y = 70 + 60 =
    // 130, beside MATK. If the last point goes during the loop, SpendStatusPoint refuses further
    // spending.
    for (int stat = 0; stat < kStatCount; ++stat)
        if (gui.Button({200, 70 + 30.0f * stat, 25, 25}, "+")) SpendStatusPoint(status, stat);
}

}  // namespace game
