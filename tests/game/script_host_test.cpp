// Scripts played through the game host: the game-wide state as a path root, the animation state
// of characters, template paths beside the scene file, and a fresh run that leaves the player's
// own store alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/GameState.h"
#include "game/GameHost.h"

namespace {

namespace fs = std::filesystem;

// Plays JSON scripts through a real game host, using scenes and scripts written to a scratch
// folder. A test writes its scene with Write and then calls Play, which builds a host, saves the
// script beside the scene and runs it there. The outcome comes back by value because the host
// lives only as long as that call, and what a test needs from the host's log is kept in a member.
class ScriptHost : public ::testing::Test {
protected:
    ScriptHost()
        : dir_(fs::path(::testing::TempDir()) /
               ("script-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
        // Clears what an interrupted run may have left under the same name. The "props" folder is
        // made here because opening a file for writing does not create its folders.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "props");
    }
    ~ScriptHost() override { fs::remove_all(dir_); }

    // The temporary stream closes at the end of the statement, so the file is complete when the
    // host reads it.
    void Write(const fs::path& relative, const std::string& text) { std::ofstream(dir_ / relative) << text; }

    /// Plays `script` (written beside a small scene) through a host with `options`.
    engine::ScriptOutcome Play(const std::string& script, game::HostOptions options = {}) {
        // Set after the caller's options arrive, so these two values win over whatever the caller
        // passed.
        options.contentDir = ARPG_CONTENT_DIR;
        options.echoLog = false;
        game::GameHost host(options);
        Write("run.json", script);
        engine::ScriptOutcome outcome = host.scripts().Run(host.world(), dir_ / "run.json");
        // Read before the host is destroyed together with its log. With a data folder given in the
        // options the flag keeps its old value.
        if (options.dataDir.empty()) host_store_ = host.world().log().Contains("arpg-fresh-");
        return outcome;
    }

    fs::path dir_;
    bool host_store_ = false;
};

TEST_F(ScriptHost, GameStateAndAnimationStateAreReadableAndTemplatesResolveBesideTheScene) {
    Write("props/Lamp.json", R"({ "objects": [ { "name": "Lamp" } ] })");
    Write("Yard.json", R"({ "objects": [
        { "name": "Lamp", "template": "props/Lamp.json" },
        { "name": "Goblin", "components": [ { "type": "Animator", "controller": { "asset": "Monster" } } ] },
        { "name": "Hero", "components": [
            { "type": "Animation", "clip": { "asset": "Idle" }, "playAutomatically": true } ] } ] })");
    // With keepGoing a failed step does not end the run. The last step is meant to fail, since
    // event ids stop at 19 and it asks for 20, so exactly one failure also proves that every step
    // before it passed.
    const engine::ScriptOutcome r = Play(R"({ "scene": "Yard.json", "keepGoing": true, "steps": [
        { "expectCount": "Lamp", "value": 1 },
        { "expect": "GameState.eventVar.4", "value": 0 },
        { "set": "GameState.eventVar.4", "value": 2 },
        { "expect": "GameState.eventVar.4", "value": 2 },
        { "set": "GameState.freezeAll", "value": true },
        { "expect": "GameState.freezeAll", "value": true },
        { "wait": 0.1 },
        { "expect": "Goblin.Animator.state", "value": "Idle" },
        { "set": "Goblin.Animator.parameters.run", "value": true },
        { "waitUntil": "Goblin.Animator.state", "value": "Run", "timeout": 1 },
        { "expect": "Hero.Animation.currentClip", "value": "Idle" },
        { "expect": "Hero.Animation.playing", "value": ["Idle"] },
        { "expect": "GameState.eventVar.20", "value": 0 } ] })");
    EXPECT_EQ(r.failed, 1) << r.message;
    EXPECT_NE(r.message.find("GameState.eventVar takes an event id from 0 to 19"), std::string::npos) << r.message;
}

TEST_F(ScriptHost, AFreshRunLeavesThePlayersOwnStoreUntouched) {
    const fs::path home = dir_ / "xdg";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    // Later on the pointer is only tested for null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    // The script asks for the fresh store itself. The host options leave dataDir empty, which is
    // what makes Play look for the store's name in the log.
    const engine::ScriptOutcome r = Play(R"({ "scene": "Field1", "dataDir": "fresh", "steps": [ { "wait": 0.1 } ] })");
    old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_TRUE(host_store_) << "the run used a store of its own";
    // The variable pointed at this folder during the run, so a store opened in the default place
    // would have left "arpg" here.
    EXPECT_FALSE(fs::exists(home / "arpg")) << "the default folder was not even created";
}

}  // namespace
