/*
 * Turns the input steps of a script into calls on the world's Input. A handler keeps nothing
 * between frames: it parses its step again on each call, and ctx.framesElapsed tells it where it
 * stands. Steps that last start their input while that count is 0 and then report Running until
 * the held frames have passed; release and pointer act and finish in one call. The reading helpers
 * put the reason for a malformed step in ctx.failure and return false, which the handlers turn
 * into Failed.
 */
#include "engine/input/InputSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/ContentFile.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"

namespace engine {
namespace {

StepStatus Fail(StepContext& ctx, std::string why) {
    ctx.failure = std::move(why);
    return StepStatus::Failed;
}

// Frames an input held for `seconds` stays down in scripted 1/60 s frames; matches Input's own
// count, which tolerates the rounding of summed frame times.
int HeldFrames(float seconds) {
    // Clamped first: the frames of a longer hold would not fit an int.
    const float clamped = std::min(seconds, static_cast<float>(ScriptRunner::kMaxStepSeconds));
    // At 1/60 s a frame, 0.5 s gives 30 and 0.51 s gives 31 (30.6 rounded up). The 1e-3 keeps a
    // product such as 30.00001 from becoming 31, and 0 s still gives one frame.
    return std::max(1, static_cast<int>(std::ceil(clamped / ScriptRunner::kFrameTime - 1e-3f)));
}

// Same as Fail, but returns false so that a reading helper can refuse in a single return
// statement.
bool Refuse(StepContext& ctx, std::string why) {
    ctx.failure = std::move(why);
    return false;
}

// The optional "for": seconds, or `fallback` when absent.
bool ReadSeconds(StepContext& ctx, float fallback, float& seconds, bool& timed) {
    timed = ctx.step.contains("for");
    seconds = fallback;
    if (!timed) return true;
    const Json& value = ctx.step["for"];
    if (!value.is_number() || value.get<double>() < 0) return Refuse(ctx, "\"for\" takes seconds");
    // Compared as a double, before the value is narrowed to float below, so a huge number is
    // refused rather than converted.
    if (value.get<double>() > ScriptRunner::kMaxStepSeconds)
        return Refuse(ctx, "\"for\" takes at most " + std::to_string(static_cast<long>(ScriptRunner::kMaxStepSeconds)) +
                               " seconds");
    seconds = value.get<float>();
    return true;
}

// What a step with a name asks for. `timed` separates a missing "for" from "for": 0, since both
// leave `seconds` at 0.
struct InputStep {
    Input* input = nullptr;
    std::string name;
    float seconds = 0.0f;
    bool timed = false;
};

// Reads the step's name (under `key`) and optional "for"; false with ctx.failure set when the
// step is malformed or the world has no input.
bool Read(StepContext& ctx, const char* key, InputStep& out) {
    out.input = ctx.world.Get<Input>();
    if (!out.input) return Refuse(ctx, "this world has no input");
    if (!ctx.step[key].is_string()) return Refuse(ctx, std::string("\"") + key + "\" takes a name");
    out.name = ctx.step[key].get<std::string>();
    return ReadSeconds(ctx, 0.0f, out.seconds, out.timed);
}

// The world's input and the step's point under `key`.
bool ReadPoint(StepContext& ctx, const char* key, Input*& input, glm::vec2& out) {
    input = ctx.world.Get<Input>();
    if (!input) return Refuse(ctx, "this world has no input");
    const Json& p = ctx.step[key];
    // The order of the tests matters: the elements are looked at only once the value is known to
    // be an array of two.
    const bool pair = p.is_array() && p.size() == 2 && FloatOf(p[0]) && FloatOf(p[1]);
    if (!pair) return Refuse(ctx, std::string("\"") + key + "\" takes [x, y] in screen pixels");
    out = {*FloatOf(p[0]), *FloatOf(p[1])};
    return true;
}

StepStatus UnknownName(StepContext& ctx, const std::string& name) {
    return Fail(ctx, "no input axis, button or key \"" + name + "\"");
}

StepStatus Hold(StepContext& ctx) {
    InputStep s;
    if (!Read(ctx, "hold", s)) return StepStatus::Failed;
    // Without "for" the step itself lasts one frame, although the input stays down after it.
    const int frames = s.timed ? HeldFrames(s.seconds) : 1;
    if (ctx.framesElapsed == 0) {
        // The default is a temporary that the const reference keeps alive to the end of the block.
        // For a key name the value is still checked but has no effect.
        const Json& value = ctx.step.contains("value") ? ctx.step["value"] : Json(1.0f);
        const std::optional<float> amount = FloatOf(value);
        if (!amount) return Fail(ctx, "\"value\" takes a number from -1 to 1");
        // An axis hold takes a duration, so an open-ended one is given infinity and lasts until a
        // release step.
        const float seconds = s.timed ? s.seconds : std::numeric_limits<float>::infinity();
        // Axis names win over key names: a name that is both drives the axis. A key has separate
        // calls for a timed hold and for one without an end.
        bool known = s.input->HasAxis(s.name)
                         ? s.input->HoldAxis(s.name, *amount, seconds)
                         : (s.timed ? s.input->HoldKey(s.name, seconds) : s.input->SetKeyHeld(s.name, true));
        if (!known) return UnknownName(ctx, s.name);
    }
    // A hold of 0.05 s is 3 frames: Running at counts 0, 1 and 2, Done at 3.
    return ctx.framesElapsed < frames ? StepStatus::Running : StepStatus::Done;
}

StepStatus Release(StepContext& ctx) {
    InputStep s;
    if (!Read(ctx, "release", s)) return StepStatus::Failed;
    // Looks the name up in the same order as Hold, axis first, so both steps reach the same input
    // for a given name.
    bool known = s.input->HasAxis(s.name) ? s.input->ReleaseButton(s.name) : s.input->SetKeyHeld(s.name, false);
    return known ? StepStatus::Done : UnknownName(ctx, s.name);
}

StepStatus Press(StepContext& ctx) {
    InputStep s;
    if (!Read(ctx, "press", s)) return StepStatus::Failed;
    // Pressing again on the second call would start a new press, so only the first call reaches
    // Input.
    if (ctx.framesElapsed == 0) {
        bool known = s.input->HasAxis(s.name) ? s.input->PressButton(s.name) : s.input->PressKey(s.name);
        if (!known) return UnknownName(ctx, s.name);
    }
    return ctx.framesElapsed < 1 ? StepStatus::Running : StepStatus::Done;
}

StepStatus KeyStep(StepContext& ctx) {
    InputStep s;
    if (!Read(ctx, "key", s)) return StepStatus::Failed;
    // Only key names are accepted here, with no axis lookup. Without "for" the hold is 0 s, which
    // HeldFrames counts as one frame.
    if (ctx.framesElapsed == 0 && !s.input->HoldKey(s.name, s.seconds)) {
        return Fail(ctx, "no key \"" + s.name + "\"");
    }
    return ctx.framesElapsed < HeldFrames(s.seconds) ? StepStatus::Running : StepStatus::Done;
}

StepStatus Pointer(StepContext& ctx) {
    Input* input = nullptr;
    glm::vec2 position;
    if (!ReadPoint(ctx, "pointer", input, position)) return StepStatus::Failed;
    input->MovePointer(position);
    return StepStatus::Done;
}

StepStatus TouchStep(StepContext& ctx) {
    Input* input = nullptr;
    glm::vec2 position;
    float seconds = 0.0f;
    bool timed = false;
    if (!ReadPoint(ctx, "touch", input, position) || !ReadSeconds(ctx, 0.0f, seconds, timed)) {
        return StepStatus::Failed;
    }
    // Stays empty without "to", which leaves the finger where it landed.
    std::optional<glm::vec2> to;
    if (ctx.step.contains("to")) {
        glm::vec2 end;
        if (!ReadPoint(ctx, "to", input, end)) return StepStatus::Failed;
        to = end;
    }
    const Json& parallel = ctx.step.contains("parallel") ? ctx.step["parallel"] : Json(false);
    if (!parallel.is_boolean()) return Fail(ctx, "\"parallel\" takes true or false");
    // Input gets the whole gesture at once, duration and end point included, so later calls only
    // wait. That is also why a parallel step can finish immediately without cutting the touch
    // short.
    if (ctx.framesElapsed == 0) input->TouchAt(position, seconds, to);
    // A parallel touch stays down while the next steps run: a second finger can join it.
    if (parallel.get<bool>()) return StepStatus::Done;
    return ctx.framesElapsed < HeldFrames(seconds) ? StepStatus::Running : StepStatus::Done;
}

}  // namespace

// The strings are the keys a script step is recognised by, and each handler reads its main value
// under the same key; change both together.
void AddInputSteps(ScriptRunner& runner) {
    runner.AddStep("hold", Hold);
    runner.AddStep("release", Release);
    runner.AddStep("press", Press);
    runner.AddStep("key", KeyStep);
    runner.AddStep("pointer", Pointer);
    runner.AddStep("touch", TouchStep);
}

}  // namespace engine
