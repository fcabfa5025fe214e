#pragma once
// Plays a script of steps and checks against a world, frame by frame, with exact frame times.
//
//   { "scene": "Field1", "seed": 1, "steps": [ { "wait": 1.5 }, { "expect": "Player.StatusC.level",
//     "op": ">=", "value": 2 }, ... ] }
//
// Steps run one after another within a frame until a step needs frames ("wait", "waitUntil",
// and the input steps that input adds); such a step lasts at least one frame. A failed step
// stops the run with the step, what it expected and what it found; with keep-going ("keepGoing":
// true, or SetKeepGoing) the run goes on and reports every failure and "N passed, N failed".
// Values kept with { "store": path, "as": name } stand in for a check's value as
// { "stored": name, "plus": n }. Subsystems add their own steps with AddStep, their own
// top-level keys with AddSetting and their own path roots through roots().
// docs/scripts.md describes every step.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/script/FieldPath.h"

namespace engine {

class World;
class ScriptRunner;

enum class StepStatus { Done, Running, Failed };

struct StepContext {
    World& world;
    const Json& step;
    /// Frames this step has already lasted (0 on its first call).
    int framesElapsed;
    /// The folder relative paths of the script (scenes, screenshots) are resolved against.
    const std::filesystem::path& baseDir;
    /// Set with the reason when returning StepStatus::Failed.
    std::string failure;
    /// The runner: its path roots and the values stored so far.
    ScriptRunner& runner;

    /// Reads a field path through the runner's roots.
    FieldAccess Read(std::string_view path) const;
    /// The step's "value" with a stored value ({ "stored": name, "plus": n }) put in; false
    /// (with `failure`) when it names nothing stored.
    bool ExpectedValue(Json& out);
};

struct ScriptOutcome {
    bool passed = false;
    std::string message;  // the failure(s), or a summary
    int frames = 0;
    int steps = 0;   // steps that passed
    int failed = 0;  // steps that failed (more than one only with keep-going)
};

class ScriptRunner {
public:
    using StepHandler = std::function<StepStatus(StepContext&)>;
    using SettingHandler = std::function<bool(World&, const Json& value, std::string& error)>;

    /// Registers the core steps: wait, waitUntil, set, store, spawn, activate, send, expect,
    /// expectCount, expectLog.
    ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;  // steps may hold the runner itself
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// A step kind, recognised by `key` being present in the step object. When a step holds the
    /// keys of several kinds (a "send" with an "expect"), the kind of higher `priority` wins.
    void AddStep(std::string key, StepHandler handler, int priority = 0);
    /// A top-level key of the script, applied before the scene loads ("dataDir", ...).
    void AddSetting(std::string key, SettingHandler handler);

    /// Reads the script file, loads its scene and plays its steps.
    ScriptOutcome Run(World& world, const std::filesystem::path& script);
    /// Plays already-parsed steps against the world as it is.
    ScriptOutcome RunSteps(World& world, const Json& steps, const std::filesystem::path& baseDir);

    /// Goes on after a failed step, reporting all failures at the end (also "keepGoing": true).
    void SetKeepGoing(bool keepGoing) { keepGoing_ = keepGoing; }

    /// Path roots beside objects ("Time" built in; the game adds its own).
    FieldRoots& roots() { return roots_; }
    const FieldRoots& roots() const { return roots_; }

    /// Values kept by "store" steps in this run.
    void Store(std::string name, Json value) { stored_[std::move(name)] = std::move(value); }
    const Json* Stored(std::string_view name) const;

    /// Frame length of scripted runs.
    static constexpr float kFrameTime = 1.0f / 60.0f;
    /// The longest a timed step may last: days beyond any real script, and its frames fit an int.
    static constexpr double kMaxStepSeconds = 1e6;

private:
    /// The handler of the step's kind, or nullptr.
    const StepHandler* HandlerFor(const Json& step) const;
    StepStatus RunCheck(World& world, const Json& check, int framesElapsed, const std::filesystem::path& baseDir,
                        std::string& failure);
    StepStatus WaitUntil(StepContext& ctx);

    struct StepKind {
        StepHandler handler;
        int priority;
    };
    std::map<std::string, StepKind, std::less<>> steps_;
    std::map<std::string, SettingHandler, std::less<>> settings_;
    std::map<std::string, Json, std::less<>> stored_;
    FieldRoots roots_;
    bool keepGoing_ = false;
};

/// The live objects with that name (active in the hierarchy) or that tag, as "expectCount" counts them.
int CountNamedOrTagged(World& world, const std::string& key);

}  // namespace engine
