#pragma once
// Plays a script of steps and checks against a world, frame by frame, with exact frame times.
//
//   { "scene": "Field1", "seed": 1, "steps": [ { "wait": 1.5 }, { "expect": "Player.StatusC.level",
//     "op": ">=", "value": 2 }, ... ] }
//
// Steps run one after another within a frame until a step needs frames ("wait", and the input
// steps that input adds); such a step lasts at least one frame. A failed step stops the run
// with the step, what it expected and what it found. Subsystems add their own steps with AddStep
// and their own top-level keys with AddSetting.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Reflect.h"

namespace engine {

class World;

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
};

struct ScriptOutcome {
    bool passed = false;
    std::string message;  // the failure, or a summary
    int frames = 0;
    int steps = 0;
};

class ScriptRunner {
public:
    using StepHandler = std::function<StepStatus(StepContext&)>;
    using SettingHandler = std::function<bool(World&, const Json& value, std::string& error)>;

    /// Registers the core steps: wait, set, spawn, activate, send, expect, expectCount, expectLog.
    ScriptRunner();

    /// A step kind, recognised by `key` being present in the step object. When a step holds the
    /// keys of several kinds (a "send" with an "expect"), the kind of higher `priority` wins.
    void AddStep(std::string key, StepHandler handler, int priority = 0);
    /// A top-level key of the script, applied before the scene loads ("dataDir", ...).
    void AddSetting(std::string key, SettingHandler handler);

    /// Reads the script file, loads its scene and plays its steps.
    ScriptOutcome Run(World& world, const std::filesystem::path& script);
    /// Plays already-parsed steps against the world as it is.
    ScriptOutcome RunSteps(World& world, const Json& steps, const std::filesystem::path& baseDir);

    /// Frame length of scripted runs.
    static constexpr float kFrameTime = 1.0f / 60.0f;
    /// The longest a timed step may last: days beyond any real script, and its frames fit an int.
    static constexpr double kMaxStepSeconds = 1e6;

private:
    struct StepKind {
        StepHandler handler;
        int priority;
    };
    std::map<std::string, StepKind, std::less<>> steps_;
    std::map<std::string, SettingHandler, std::less<>> settings_;
};

/// The live objects with that name (active in the hierarchy) or that tag, as "expectCount" counts them.
int CountNamedOrTagged(World& world, const std::string& key);

/// Compares `found` with `expected` under one of == != < <= > >= ~ (floats within 0.01).
bool CompareJson(const Json& found, const std::string& op, const Json& expected, std::string& error);

}  // namespace engine
