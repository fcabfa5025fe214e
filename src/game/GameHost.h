#pragma once
// Builds a running game: a world with every component registered and the platform subsystems
// the chosen mode needs, plus the script runner with every subsystem's steps.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"

namespace game {

enum class Graphics {
    None,       // no window and no GL: tests, benchmarks, headless runs
    Offscreen,  // real GL frames with no display (SDL's offscreen driver): screenshots, the tour
    Window,     // a window on the display
};

struct HostOptions {
    std::filesystem::path contentDir;
    /// Where the settings store lives; empty for the user's data folder.
    std::filesystem::path dataDir;
    /// Where relative screenshot paths go; empty for the working folder.
    std::filesystem::path screenshotDir;
    Graphics graphics = Graphics::None;
    std::uint64_t seed = 1;
    bool echoLog = true;
    /// Shows the on-screen touch controls also on a desktop.
    bool touchControls = false;
};

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    engine::World& world() { return *world_; }
    engine::ScriptRunner& scripts() { return scripts_; }
    const HostOptions& options() const { return options_; }
    /// The lines that "summary" steps of the scripts played so far collected, in order.
    const std::vector<std::string>& summary() const { return summary_; }

    /// False once the player (or the window) asked to quit.
    bool running() const;

private:
    bool UseDataDir(const engine::Json& value, std::string& error);

    HostOptions options_;
    std::unique_ptr<engine::World> world_;
    std::filesystem::path freshDir_;  // the throwaway store of a "fresh" run, removed at the end
    engine::ScriptRunner scripts_;
    std::vector<std::string> summary_;
};

}  // namespace game
