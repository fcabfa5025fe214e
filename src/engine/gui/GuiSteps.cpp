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

/// Presses and releases the pointer on the control found by `find` (two frames).
template <class Find>
StepStatus ClickOn(StepContext& ctx, const char* key, const char* what, Find find) {
    const Json& name = ctx.step[key];
    if (!name.is_string()) return Fail(ctx, std::string("\"") + key + "\" takes the " + what + " of a control");
    Gui* gui = ctx.world.Get<Gui>();
    if (!gui) return Fail(ctx, "this world has no GUI");
    if (ctx.framesElapsed == 0) {
        if (!find(*gui, name.get<std::string>()))
            return Fail(ctx, std::string("no control shows ") +
                                 (std::string_view(what) == "text" ? "" : "the picture ") + "\"" +
                                 name.get<std::string>() + "\"; " + Drawn(*gui));
        return StepStatus::Running;
    }
    return ctx.framesElapsed < 2 ? StepStatus::Running : StepStatus::Done;  // press, then release
}

// A finger on the control (or picture) the last frame drew, as a player taps it.
StepStatus Tap(StepContext& ctx) {
    const Json& name = ctx.step["tap"];
    if (!name.is_string()) return Fail(ctx, "\"tap\" takes the text or picture name of a control");
    const Json seconds = ctx.step.value("for", Json(0.0));
    if (!seconds.is_number() || seconds.get<float>() < 0) return Fail(ctx, "\"for\" takes seconds");
    Gui* gui = ctx.world.Get<Gui>();
    Input* input = ctx.world.Get<Input>();
    if (!gui || !input) return Fail(ctx, "this world has no GUI or no input");
    const int frames =
        std::max(1, static_cast<int>(std::ceil(seconds.get<float>() / ScriptRunner::kFrameTime - 1e-3f)));
    if (ctx.framesElapsed == 0) {
        const std::string& target = name.get_ref<const std::string&>();
        const GuiRecordEntry* e = gui->record().FindByText(target);
        if (!e) e = gui->record().FindByPicture(target);
        if (!e) return Fail(ctx, "no control shows \"" + target + "\"; " + Drawn(*gui));
        const vec2 centre = Intersection(e->rect, Rect(0, 0, gui->screenWidth(), gui->screenHeight())).Center();
        input->TouchAt({centre.x, gui->screenHeight() - centre.y}, seconds.get<float>());
    }
    return ctx.framesElapsed < frames ? StepStatus::Running : StepStatus::Done;
}

StepStatus Click(StepContext& ctx) {
    return ClickOn(ctx, "click", "text", [](Gui& gui, const std::string& text) { return gui.ClickByText(text); });
}

StepStatus ClickPicture(StepContext& ctx) {
    return ClickOn(ctx, "clickPicture", "picture",
                   [](Gui& gui, const std::string& name) { return gui.ClickByPicture(name); });
}

StepStatus ExpectGui(StepContext& ctx) {
    const Json& text = ctx.step["expectGui"];
    if (!text.is_string()) return Fail(ctx, "\"expectGui\" takes the text of a control");
    const Json shown = ctx.step.value("shown", Json(true));
    if (!shown.is_boolean()) return Fail(ctx, "\"shown\" is true or false");
    Gui* gui = ctx.world.Get<Gui>();
    if (!gui) return Fail(ctx, "this world has no GUI");
    const bool found = gui->record().IsShown(text.get<std::string>());
    if (found == shown.get<bool>()) return StepStatus::Done;
    return Fail(ctx, std::string(found ? "a control shows \"" : "no control shows \"") + text.get<std::string>() +
                         "\"; " + Drawn(*gui));
}

}  // namespace

void AddGuiSteps(ScriptRunner& runner) {
    runner.AddStep("click", Click);
    runner.AddStep("clickPicture", ClickPicture);
    runner.AddStep("tap", Tap);
    runner.AddStep("expectGui", ExpectGui);
}

}  // namespace engine
