/*
 * Plays a JSON script against a World: the keys of a step select a handler, which is called again
 * after each world frame until it reports Done or Failed. Run reads the file, applies seed and
 * settings, loads the scene and hands the steps to RunSteps, which looks up every handler before
 * playing the first step. Each call gets a fresh StepContext, so the timed handlers here judge
 * progress from framesElapsed alone. What steps share is the runner: its path roots and the values
 * "store" leaves behind, which later steps take up through ExpectedValue.
 */
#include "engine/script/ScriptRunner.h"

#include <cmath>
#include <cstdint>

#include "engine/core/ContentFile.h"
#include "engine/script/FieldPath.h"
#include "engine/scene/World.h"
#include "engine/script/FieldPath.h"

namespace engine {
namespace {

// Rounds to the nearest frame at 60 per second: 1.5 s gives 90, 0.01 s gives 1 and 0.005 s gives
// 0. The result must fit an int, so callers bound the seconds first.
int FramesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * 60.0));
}

bool FloatArg(const Json& j, float& out, std::string& error) {
    const std::optional<float> v = FloatOf(j);
    if (!v) return error = "number " + JsonText(j) + " out of range", false;
    return out = *v, true;
}

// Integers an int holds become ints; other numbers floats.
bool IsIntArg(const Json& j) {
    // The range is tested on the double, so an integer too large even for int64 is refused here
    // instead of wrapping into range.
    return j.is_number_integer() && j.get<double>() >= INT32_MIN && j.get<double>() <= INT32_MAX;
}

// Picks the Value type from the JSON type, since a script does not declare one. The integer test
// must come before the general number test: 3 becomes an int, while 3.0 and 3000000000 go on to
// the float branch. On failure `out` is left untouched and `error` holds the reason.
bool ArgFromJson(World& world, const Json& j, Value& out, std::string& error) {
    float f = 0;
    vec3 v{0};
    if (j.is_boolean())
        out = j.get<bool>();
    else if (IsIntArg(j))
        out = static_cast<int>(j.get<std::int64_t>());
    else if (j.is_number()) {
        if (!FloatArg(j, f, error)) return false;
        out = f;
    } else if (j.is_string())
        out = j.get<std::string>();
    else if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
        for (int i = 0; i < 3; ++i)
            if (!FloatArg(j[i], v[i], error)) return false;
        out = v;
    } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
        const std::string name = j["object"].get<std::string>();
        // Looked up when the step runs, so an object spawned by an earlier step can be passed as
        // an argument.
        GameObject* o = FindObject(world, name);
        if (!o) return error = "no object \"" + name + "\"", false;
        out = o;
    } else if (j.is_null())
        out = std::monostate{};
    else
        return error = "unsupported argument " + JsonText(j), false;
    return true;
}

std::string OpOf(const Json& step) {
    return step.contains("op") && step["op"].is_string() ? step["op"].get<std::string>() : "==";
}

StepStatus Fail(StepContext& ctx, std::string why) {
    ctx.failure = std::move(why);
    return StepStatus::Failed;
}

StepStatus Wait(StepContext& ctx) {
    if (!ctx.step["wait"].is_number()) return Fail(ctx, "\"wait\" takes seconds");
    // Checked before FramesFor, whose int could not hold the frames of an arbitrarily long wait;
    // the limit of 1e6 s is 60,000,000 frames.
    if (ctx.step["wait"].get<double>() > ScriptRunner::kMaxStepSeconds)
        return Fail(ctx, "\"wait\" takes at most " + std::to_string(static_cast<long>(ScriptRunner::kMaxStepSeconds)) +
                             " seconds");
    // With 1.5 s the calls at 0 to 89 elapsed frames return Running and the one at 90 returns
    // Done, so exactly 90 world frames pass. A wait that rounds to 0 frames is done on its first
    // call.
    return ctx.framesElapsed < FramesFor(ctx.step["wait"].get<double>()) ? StepStatus::Running : StepStatus::Done;
}

StepStatus Set(StepContext& ctx) {
    Json value;
    if (!ctx.step["set"].is_string() || !ctx.step.contains("value"))
        return Fail(ctx, "\"set\" takes a path and a \"value\"");
    // ExpectedValue has already filled ctx.failure, so Failed is returned without going through
    // Fail, which would overwrite the reason.
    if (!ctx.ExpectedValue(value)) return StepStatus::Failed;
    FieldAccess r = WriteField(ctx.world, ctx.step["set"].get<std::string>(), value, &ctx.runner.roots());
    return r.ok() ? StepStatus::Done : Fail(ctx, r.error);
}

StepStatus StoreValue(StepContext& ctx) {
    if (!ctx.step["store"].is_string() || !ctx.step.contains("as") || !ctx.step["as"].is_string())
        return Fail(ctx, "\"store\" takes a path and a name \"as\"");
    FieldAccess r = ctx.Read(ctx.step["store"].get<std::string>());
    if (!r.ok()) return Fail(ctx, r.error);
    // Keeps the value as read now; later changes to the field do not reach it. Storing under the
    // same name again replaces it.
    ctx.runner.Store(ctx.step["as"].get<std::string>(), std::move(r.value));
    return StepStatus::Done;
}

StepStatus Expect(StepContext& ctx) {
    Json expected;
    if (!ctx.step["expect"].is_string() || !ctx.step.contains("value"))
        return Fail(ctx, "\"expect\" takes a path and a \"value\"");
    if (!ctx.ExpectedValue(expected)) return StepStatus::Failed;
    FieldAccess r = ctx.Read(ctx.step["expect"].get<std::string>());
    if (!r.ok()) return Fail(ctx, r.error);
    std::string error;
    if (!CompareField(r, OpOf(ctx.step), expected, error)) return Fail(ctx, error);
    return StepStatus::Done;
}

StepStatus ExpectCount(StepContext& ctx) {
    Json expected;
    if (!ctx.step["expectCount"].is_string() || !ctx.step.contains("value"))
        return Fail(ctx, "\"expectCount\" takes a name or tag and a \"value\"");
    if (!ctx.ExpectedValue(expected)) return StepStatus::Failed;
    const std::string key = ctx.step["expectCount"].get<std::string>();
    const int count = CountNamedOrTagged(ctx.world, key);
    std::string error;
    if (!CompareJson(count, OpOf(ctx.step), expected, error)) return Fail(ctx, "count of \"" + key + "\": " + error);
    return StepStatus::Done;
}

StepStatus ExpectLog(StepContext& ctx) {
    if (!ctx.step["expectLog"].is_string()) return Fail(ctx, "\"expectLog\" takes a text");
    const std::string text = ctx.step["expectLog"].get<std::string>();
    const bool absent = ctx.step.value("not", false);
    // Fails when presence and wish disagree: found (true) equals absent (true), or not found
    // (false) equals absent (false).
    if (ctx.world.log().Contains(text) == absent)
        return Fail(ctx, absent ? "expected no log line with \"" + text + "\", found one"
                                : "expected a log line with \"" + text + "\", found none");
    return StepStatus::Done;
}

// A template named in a script: a name, a path relative to the script, or any other path.
std::string TemplateRef(const StepContext& ctx, const std::string& name) {
    // Plain names and absolute paths do not depend on the script's folder and go through as they
    // are.
    if (!IsTemplatePath(name) || std::filesystem::path(name).is_absolute()) return name;
    std::error_code ec;
    const std::filesystem::path beside = ctx.baseDir / name;
    // A relative path counts as beside the script only when a file is there; otherwise the
    // unchanged name leaves the lookup to LoadTemplate. The error_code overload makes a failed
    // file query read as "not there" instead of throwing.
    if (!std::filesystem::is_regular_file(beside, ec)) return name;
    return std::filesystem::absolute(beside, ec).lexically_normal().string();
}

StepStatus Spawn(StepContext& ctx) {
    if (!ctx.step["spawn"].is_string()) return Fail(ctx, "\"spawn\" takes a template or object name or path");
    const std::string name = ctx.step["spawn"].get<std::string>();
    Prefab prefab;
    // A live object takes precedence over a template of the same name, and the copy is then made
    // from that object's present state. Only when no object matches is a template loaded.
    if (GameObject* original = FindObject(ctx.world, name))
        prefab = Prefab(original, original->name());
    else if (LoadResult r = ctx.world.LoadTemplate(TemplateRef(ctx, name), prefab); !r.ok())
        return Fail(ctx, r.error);
    vec3 position{0}, euler{0};
    // A missing key is no error and leaves `out` at its zero default; false means the key is there
    // but is not three numbers.
    auto readVec = [&](const char* key, vec3& out) {
        if (!ctx.step.contains(key)) return true;
        const Json& j = ctx.step[key];
        if (!j.is_array() || j.size() != 3) return false;
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    };
    if (!readVec("position", position) || !readVec("rotation", euler))
        return Fail(ctx, "position and rotation are [x, y, z]");
    GameObject* copy = ctx.world.Instantiate(prefab, position, EulerDegrees(euler));
    if (!copy) return Fail(ctx, "cannot spawn \"" + name + "\"");
    // Renames the copy so that later steps can address it by a name of their own.
    if (ctx.step.contains("as") && ctx.step["as"].is_string()) copy->SetName(ctx.step["as"].get<std::string>());
    return StepStatus::Done;
}

StepStatus Activate(StepContext& ctx) {
    if (!ctx.step["activate"].is_string() || !ctx.step.contains("value") || !ctx.step["value"].is_boolean())
        return Fail(ctx, "\"activate\" takes an object name and a true or false \"value\"");
    const std::string name = ctx.step["activate"].get<std::string>();
    // A name also finds an inactive object, which is what lets this step switch one back on; a tag
    // finds only active ones.
    GameObject* o = FindObject(ctx.world, name);
    if (!o) return Fail(ctx, "no object named or tagged \"" + name + "\"");
    o->SetActive(ctx.step["value"].get<bool>());
    return StepStatus::Done;
}

StepStatus Send(StepContext& ctx) {
    if (!ctx.step["send"].is_string() || !ctx.step.contains("message") || !ctx.step["message"].is_string())
        return Fail(ctx, "\"send\" takes an object name and a \"message\"");
    const std::string name = ctx.step["send"].get<std::string>();
    GameObject* o = FindObject(ctx.world, name);
    if (!o) return Fail(ctx, "no object named or tagged \"" + name + "\"");
    std::vector<Value> args;
    if (ctx.step.contains("args")) {
        if (!ctx.step["args"].is_array()) return Fail(ctx, "\"args\" is an array");
        for (const Json& j : ctx.step["args"]) {
            Value v;
            std::string error;
            if (!ArgFromJson(ctx.world, j, v, error)) return Fail(ctx, error);
            args.push_back(std::move(v));
        }
    }
    // Remembers the log length so that a line written during the send can be told from older ones.
    const std::size_t errorsBefore = ctx.world.log().Lines().size();
    const MessageResult r = o->SendMessage(ctx.step["message"].get<std::string>(), std::span<const Value>(args));
    // Without a receiver, a line logged during the send is taken as the reason and fails the step.
    // If nothing was logged, a missing receiver fails only when the step has an "expect".
    if (r.receivers == 0 && ctx.world.log().Lines().size() > errorsBefore)
        return Fail(ctx, ctx.world.log().Lines().back().text);
    if (ctx.step.contains("expect")) {
        const Json& e = ctx.step["expect"];
        // The result is compared as text, whatever its type: an "expect" of 3 becomes "3" and is
        // matched against ToString of the result. The step's "op" plays no part here.
        const std::string expected = e.is_string() ? e.get<std::string>() : JsonText(e);
        const std::string found = r.receivers ? ToString(r.result) : "no receiver";
        if (found != expected) return Fail(ctx, "expected \"" + expected + "\", found \"" + found + "\"");
    }
    return StepStatus::Done;
}

}  // namespace

// An object with both the name and the tag must count once, so the name pass skips those the tag
// pass will count. With three active objects named "Goblin", one of them also tagged "Goblin", and
// one other object with that tag, the result is 2 + 2 = 4.
int CountNamedOrTagged(World& world, const std::string& key) {
    int count = 0;
    for (GameObject* o : world.ObjectsNamed(key)) count += o->activeInHierarchy() && o->tag() != key ? 1 : 0;
    return count + static_cast<int>(world.ObjectsWithTag(key).size());
}

FieldAccess StepContext::Read(std::string_view path) const {
    return ReadField(world, path, &runner.roots());
}

// Requires the step to have a "value"; the handlers check that first, because indexing a const
// Json with a missing key is undefined. An object without "stored", such as an object reference,
// passes through unchanged.
bool StepContext::ExpectedValue(Json& out) {
    const Json& value = step["value"];
    if (!value.is_object() || !value.contains("stored")) return out = value, true;
    const Json& name = value["stored"];
    const Json* stored = name.is_string() ? runner.Stored(name.get<std::string>()) : nullptr;
    if (!stored) return failure = "nothing stored as " + name.dump(), false;
    out = *stored;
    if (!value.contains("plus")) return true;
    if (!value["plus"].is_number() || !stored->is_number())
        return failure = "\"plus\" adds a number to a stored number", false;
    // Two integers are added as int64, so the sum stays an integer and large values keep every
    // digit: stored 5 plus 2 gives 7. If either is a fraction the sum is a double: 5 plus 0.5
    // gives 5.5.
    if (stored->is_number_integer() && value["plus"].is_number_integer())
        out = stored->get<std::int64_t>() + value["plus"].get<std::int64_t>();
    else
        out = stored->get<double>() + value["plus"].get<double>();
    return true;
}

// The pointer leads into the map: it stays valid while other names are added, but not past the
// clear at the start of the next Run.
const Json* ScriptRunner::Stored(std::string_view name) const {
    auto it = stored_.find(name);
    return it == stored_.end() ? nullptr : &it->second;
}

ScriptRunner::ScriptRunner() {
    AddStep("wait", Wait);
    // Priority 1 puts it above the other core kinds, so a step that also holds one of their keys
    // is still played as a wait. The lambda holds `this`, which ties the handler to this runner.
    AddStep(
        "waitUntil", [this](StepContext& ctx) { return WaitUntil(ctx); }, 1);
    AddStep("set", Set);
    AddStep("store", StoreValue);
    AddStep("expect", Expect, -1);  // also the result check of "send"
    AddStep("expectCount", ExpectCount);
    AddStep("expectLog", ExpectLog);
    AddStep("spawn", Spawn);
    AddStep("activate", Activate);
    AddStep("send", Send);
}

// Adding a key that exists replaces its handler and priority, so a core step can be overridden.
void ScriptRunner::AddStep(std::string key, StepHandler handler, int priority) {
    steps_[std::move(key)] = {std::move(handler), priority};
}

void ScriptRunner::AddSetting(std::string key, SettingHandler handler) {
    settings_[std::move(key)] = std::move(handler);
}

ScriptOutcome ScriptRunner::Run(World& world, const std::filesystem::path& script) {
    ScriptOutcome out;
    std::string text;
    if (!ReadContentFile(script, text, out.message)) return out;
    Json json;
    if (auto reason = ParseJson(text, json)) return out.message = script.string() + ": malformed JSON: " + *reason, out;
    if (!json.is_object() || !json.contains("steps") || !json["steps"].is_array())
        return out.message = script.string() + ": expected { \"steps\": [ ... ] }", out;
    const std::filesystem::path baseDir = script.parent_path();
    // Values from an earlier script must not satisfy this one. RunSteps does not clear them, so
    // steps played directly still see what was stored before.
    stored_.clear();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "steps" || key == "scene" || key == "$schema") continue;
        if (key == "keepGoing") {
            if (!it->is_boolean()) return out.message = script.string() + ": /keepGoing: expected true or false", out;
            // Only ever switches the flag on; "keepGoing": false does not undo SetKeepGoing(true).
            if (it->get<bool>()) keepGoing_ = true;
            continue;
        }
        if (key == "seed") {
            if (!it->is_number_integer()) return out.message = script.string() + ": /seed: expected an integer", out;
            // Happens before the scene is loaded below, so random numbers drawn while loading
            // already follow the seed.
            world.random().Seed(it->get<std::uint64_t>());
            continue;
        }
        auto setting = settings_.find(key);
        if (setting == settings_.end()) return out.message = script.string() + ": unknown key \"" + key + "\"", out;
        std::string error;
        if (!setting->second(world, *it, error)) return out.message = script.string() + ": /" + key + ": " + error, out;
    }
    if (json.contains("scene")) {
        if (!json["scene"].is_string())
            return out.message = script.string() + ": /scene: expected a scene name or path", out;
        std::string scene = json["scene"].get<std::string>();
        const auto& build = world.buildScenes();
        // A name in the build list is passed on as it is; anything else is a path relative to the
        // script. An absolute path survives the join, because operator/ then drops baseDir.
        if (std::find(build.begin(), build.end(), scene) == build.end()) scene = (baseDir / scene).string();
        if (LoadResult r = world.LoadSceneNow(scene); !r.ok()) return out.message = r.error, out;
    }
    return RunSteps(world, json["steps"], baseDir);
}

// The comparison is strict, so among keys of equal priority the first one met wins. For a step
// with "expect" (-1) and "send" (0), "send" wins in either order. The returned pointer leads into
// steps_, where map nodes stay put when further kinds are added.
const ScriptRunner::StepHandler* ScriptRunner::HandlerFor(const Json& step) const {
    const StepKind* kind = nullptr;
    if (step.is_object())
        for (auto it = step.begin(); it != step.end(); ++it)
            if (auto h = steps_.find(it.key()); h != steps_.end() && (!kind || h->second.priority > kind->priority))
                kind = &h->second;
    return kind ? &kind->handler : nullptr;
}

StepStatus ScriptRunner::RunCheck(World& world, const Json& check, int framesElapsed,
                                  const std::filesystem::path& baseDir, std::string& failure) {
    const StepHandler* handler = HandlerFor(check);
    if (!handler) return failure = "unknown step " + check.dump(), StepStatus::Failed;
    // The inner step gets its own context, so its failure text stays apart from that of the step
    // around it.
    StepContext ctx{world, check, framesElapsed, baseDir, {}, *this};
    const StepStatus status = (*handler)(ctx);
    failure = std::move(ctx.failure);
    return status;
}

StepStatus ScriptRunner::WaitUntil(StepContext& ctx) {
    // { "waitUntil": path, "op", "value" } checks a field; { "waitUntil": { any check step } }
    // runs that step each frame. Either passes the first frame it holds.
    const Json& until = ctx.step["waitUntil"];
    Json check = until;
    if (until.is_string()) {
        // Rewrites the short form as an "expect" step so both forms share one path. A missing
        // "value" becomes null, so the wait is then for the field to read null.
        check = Json{{"expect", until}, {"value", ctx.step.value("value", Json())}};
        if (ctx.step.contains("op")) check["op"] = ctx.step["op"];
    } else if (!until.is_object() || until.contains("waitUntil") || !HandlerFor(until)) {
        return Fail(ctx, "\"waitUntil\" takes a field path (with \"op\" and \"value\") or a check step");
    }
    const Json timeout = ctx.step.value("timeout", Json(10.0));
    // The upper bound keeps the frame count within an int: 86400 s is 5,184,000 frames.
    if (!timeout.is_number() || timeout.get<double>() < 0 || timeout.get<double>() > 86400)
        return Fail(ctx, "\"timeout\" takes seconds (up to a day)");
    std::string failure;
    // The inner step is told 0 elapsed frames every time, so it must be one that can finish on its
    // first call; a nested "waitUntil" could never time out, which is why it is refused above.
    // Failed counts as "not yet", so an object that does not exist yet may still appear.
    const StepStatus status = RunCheck(ctx.world, check, 0, ctx.baseDir, failure);
    if (status == StepStatus::Done) return StepStatus::Done;
    // Tested after the check, so the last frame still counts: the default 10 s allows 600 frames
    // and 601 checks, and a timeout of 0 checks once.
    if (ctx.framesElapsed < FramesFor(timeout.get<double>())) return StepStatus::Running;
    return Fail(ctx, "not within " + timeout.dump() + " s: " + failure);
}

ScriptOutcome ScriptRunner::RunSteps(World& world, const Json& steps, const std::filesystem::path& baseDir) {
    ScriptOutcome out;
    if (!steps.is_array()) return out.message = "expected a list of steps", out;
    // Validate every step before playing any, so a typo at the end does not cost the whole run.
    std::vector<const StepHandler*> handlers;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const StepHandler* handler = HandlerFor(steps[i]);
        if (!handler)
            return out.message = "step " + std::to_string(i + 1) + " " + JsonText(steps[i]) + ": unknown step", out;
        handlers.push_back(handler);
    }
    std::string failures;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The world advances only when a handler returns Running. Done and Failed leave the loop
        // without a Step, so the next step starts in the same frame.
        for (int frames = 0;; ++frames) {
            StepContext ctx{world, steps[i], frames, baseDir, {}, *this};
            const StepStatus status = (*handlers[i])(ctx);
            if (status == StepStatus::Failed) {
                const std::string line =
                    "step " + std::to_string(i + 1) + " " + JsonText(steps[i]) + " failed: " + ctx.failure;
                ++out.failed;
                // Without keep-going the outcome returned here still carries the frames and passed
                // steps so far, and `passed` stays false.
                if (!keepGoing_) return out.message = line, out;
                failures += line + "\n";
                break;
            }
            if (status == StepStatus::Done) {
                ++out.steps;
                break;
            }
            world.Step(kFrameTime);
            ++out.frames;
        }
    }
    // An empty list of steps passes, with 0 steps and 0 frames.
    out.passed = out.failed == 0;
    const std::string counts = std::to_string(out.steps) + " passed, " + std::to_string(out.failed) + " failed";
    if (out.passed)
        out.message = "script passed: " + std::to_string(out.steps) + " steps, " + std::to_string(out.frames) +
                      " frames" + (keepGoing_ ? "\n" + counts : "");
    else
        out.message = failures + counts;
    return out;
}

}  // namespace engine
