/*
 * Lets a script press, touch and type into the GUI and check what it shows. The handlers are
 * called with the number of frames the step has run: at frame 0 click and tap look their control
 * up in the Gui's record of drawn controls and feed one event in, and later calls just wait until
 * the event has had its frames. The expectGui step only reads that record and is decided in a
 * single call. A failing handler leaves its message in ctx.failure before it returns Failed.
 */
#include "engine/gui/GuiSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"

namespace engine {
namespace {

StepStatus Fail(StepContext& ctx, std::string why) {
    ctx.failure = std::move(why);
    return StepStatus::Failed;
}

std::string Drawn(const Gui& gui) {
    const std::string list = gui.record().Describe();
    return list.empty() ? "nothing was drawn" : "drawn:\n" + list;
}

// Writes out only after all four numbers have been checked, so a malformed array leaves it as it
// was.
bool ReadRect(const Json& j, Rect& out) {
    if (!j.is_array() || j.size() != 4) return false;
    for (const Json& n : j)
        if (!n.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return true;
}

/// Reads the control a step names; false with ctx.failure set when the step is malformed.
bool ReadQuery(StepContext& ctx, const Gui& gui, const Json& named, GuiQuery& query, std::string& shown) {
    if (named.is_string()) {
        query.text = named.get<std::string>();
        shown = "\"" + *query.text + "\"";
        return true;
    }
    const char* usage = "a control is a text or { \"kind\", \"text\", \"picture\", \"rect\" or \"virtualRect\" }";
    if (!named.is_object() || named.empty()) return ctx.failure = usage, false;
    for (auto it = named.begin(); it != named.end(); ++it) {
        const std::string& key = it.key();
        if ((key == "text" || key == "picture") && it->is_string()) {
            (key == "text" ? query.text : query.picture) = it->get<std::string>();
        } else if (key == "kind") {
            query.kind = it->is_string() ? GuiKindNamed(it->get<std::string>()) : std::nullopt;
            if (!query.kind) return ctx.failure = "unknown control kind " + it->dump(), false;
        } else if (key == "rect" || key == "virtualRect") {
            Rect r;
            if (!ReadRect(*it, r)) return ctx.failure = std::string("\"") + key + "\" is [x, y, width, height]", false;
            if (key == "virtualRect") {
                // The immediate-mode windows' layout space, stretched to the screen.
                const float sx = gui.screenWidth() / 640.0f, sy = gui.screenHeight() / 480.0f;
                // On a 1280 x 960 screen both factors are 2, so [100, 50, 200, 40] becomes [200,
                // 100, 400, 80].
                r = {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
            }
            query.rect = r;
        } else {
            return ctx.failure = usage, false;
        }
    }
    shown = named.dump();
    return true;
}

StepStatus Click(StepContext& ctx) {
    Gui* gui = ctx.world.Get<Gui>();
    if (!gui) return Fail(ctx, "this world has no GUI");
    if (ctx.framesElapsed == 0) {
        GuiQuery query;
        std::string shown;
        if (!ReadQuery(ctx, *gui, ctx.step["click"], query, shown)) return StepStatus::Failed;
        const GuiRecordEntry* e = gui->record().Find(query);
        // A query with a rect but no text or picture may go unmatched, because the rectangle
        // itself says where to click.
        if (!e && !(query.rect && !query.text && !query.picture))
            return Fail(ctx, "no control shows " + shown + "; " + Drawn(*gui));
        const Rect target = e ? e->rect : *query.rect;
        // Clipping first puts the click on the visible part: on a 1280 wide screen a control from
        // 1200 to 1400 is clicked at 1240, not at 1300 outside the screen.
        gui->InjectClick(Intersection(target, Rect{0, 0, gui->screenWidth(), gui->screenHeight()}).Center());
        return StepStatus::Running;
    }
    return ctx.framesElapsed < 2 ? StepStatus::Running : StepStatus::Done;  // press, then release
}

// A finger on the centre of a control the last frame drew, as a player taps it.
StepStatus Tap(StepContext& ctx) {
    Gui* gui = ctx.world.Get<Gui>();
    Input* input = ctx.world.Get<Input>();
    if (!gui || !input) return Fail(ctx, "this world has no GUI or no input");
    const Json seconds = ctx.step.value("for", Json(0.0));
    if (!seconds.is_number() || seconds.get<float>() < 0) return Fail(ctx, "\"for\" takes seconds");
    // The small subtraction absorbs float error, so a quotient of 30.0001 gives 30 frames and not
    // 31; a duration of 0 gives 0, which is raised to 1.
    const int frames =
        std::max(1, static_cast<int>(std::ceil(seconds.get<float>() / ScriptRunner::kFrameTime - 1e-3f)));
    if (ctx.framesElapsed == 0) {
        GuiQuery query;
        std::string shown;
        if (!ReadQuery(ctx, *gui, ctx.step["tap"], query, shown)) return StepStatus::Failed;
        const GuiRecordEntry* e = gui->record().Find(query);
        if (!e) return Fail(ctx, "no control shows " + shown + "; " + Drawn(*gui));
        const vec2 centre = Intersection(e->rect, Rect{0, 0, gui->screenWidth(), gui->screenHeight()}).Center();
        // Touches count y from the bottom and GUI rectangles from the top: on a 960 high screen a
        // centre at 100 is touched at 860.
        input->TouchAt({centre.x, gui->screenHeight() - centre.y}, seconds.get<float>());
    }
    return ctx.framesElapsed < frames ? StepStatus::Running : StepStatus::Done;
}

StepStatus ExpectGui(StepContext& ctx) {
    const Json shown = ctx.step.value("shown", Json(true));
    if (!shown.is_boolean()) return Fail(ctx, "\"shown\" is true or false");
    Gui* gui = ctx.world.Get<Gui>();
    if (!gui) return Fail(ctx, "this world has no GUI");
    GuiQuery query;
    std::string named;
    if (!ReadQuery(ctx, *gui, ctx.step["expectGui"], query, named)) return StepStatus::Failed;
    const bool found = gui->record().Find(query) != nullptr;
    if (found == shown.get<bool>()) return StepStatus::Done;
    return Fail(ctx, std::string(found ? "a control shows " : "no control shows ") + named + "; " + Drawn(*gui));
}

StepStatus Type(StepContext& ctx) {
    Gui* gui = ctx.world.Get<Gui>();
    if (!gui) return Fail(ctx, "this world has no GUI");
    if (!ctx.step["type"].is_string()) return Fail(ctx, "\"type\" takes the text to type");
    // The text went in on the first call, so the second one must end the step before it is added
    // again.
    if (ctx.framesElapsed > 0) return StepStatus::Done;
    gui->input().typed += ctx.step["type"].get<std::string>();
    // Clamping turns a negative count into 0, so it cannot take back presses already waiting.
    gui->input().backspaces += std::clamp(ctx.step.value("backspaces", 0), 0, 4096);
    return StepStatus::Running;
}

}  // namespace

void AddGuiSteps(ScriptRunner& runner) {
    // Each name is also the key its handler reads from ctx.step, so the two have to change
    // together.
    runner.AddStep("click", Click);
    runner.AddStep("tap", Tap);
    runner.AddStep("expectGui", ExpectGui);
    runner.AddStep("type", Type);
}

}  // namespace engine
