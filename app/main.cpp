// arpg: the game. With a display it opens a window on the first scene of the build list;
// headless it runs a scene for a number of frames or plays a script.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "engine/scene/Schema.h"
#include "game/GameHost.h"

namespace {

struct Args {
    bool schema = false;
    bool headless = false;
    bool keepGoing = false;
    std::string scene;
    std::string script;
    std::optional<long> frames;
    std::string dataDir;
    std::string contentDir = ARPG_CONTENT_DIR;
    std::string screenshotDir;
    std::uint64_t seed = 1;
    bool touchControls = false;
};

void Usage() {
    std::fputs(
        "usage: arpg [--data-dir DIR] [--content DIR] [--seed N] [--touch-controls]\n"
        "       arpg --headless --scene NAME|PATH --frames N\n"
        "       arpg --headless --script FILE [--keep-going] [--screenshot-dir DIR]\n"
        "       arpg --schema\n"
        "       arpg [--scene NAME|PATH]          (a window; the first scene of the build list by default)\n",
        stderr);
}

template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

std::optional<Args> Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--schema")
            a.schema = true;
        else if (arg == "--touch-controls")
            a.touchControls = true;
        else if (arg == "--headless")
            a.headless = true;
        else if (arg == "--keep-going")
            a.keepGoing = true;
        else if (arg == "--scene" && (v = value()))
            a.scene = v;
        else if (arg == "--script" && (v = value()))
            a.script = v;
        else if (arg == "--data-dir" && (v = value()))
            a.dataDir = v;
        else if (arg == "--content" && (v = value()))
            a.contentDir = v;
        else if (arg == "--screenshot-dir" && (v = value()))
            a.screenshotDir = v;
        else if (arg == "--frames" && (v = value())) {
            long n = 0;
            if (!ParseNumber(v, n) || n < 0) return std::nullopt;
            a.frames = n;
        } else if (arg == "--seed" && (v = value())) {
            if (!ParseNumber(v, a.seed)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Args> args = Parse(argc, argv);
    if (!args) {
        Usage();
        return 2;
    }
    game::HostOptions options;
    options.contentDir = args->contentDir;
    options.dataDir = args->dataDir;
    options.screenshotDir = args->screenshotDir;
    options.seed = args->seed;
    options.touchControls = args->touchControls;
    if (args->schema) {
        options.echoLog = false;
        game::GameHost host(options);
        std::cout << engine::ContentSchema(host.world().registry()).dump(2) << "\n";
        return 0;
    }
    if (args->headless) {
        options.graphics = args->screenshotDir.empty() ? game::Graphics::None : game::Graphics::Offscreen;
        game::GameHost host(options);
        engine::World& world = host.world();
        if (!args->script.empty()) {
            host.scripts().SetKeepGoing(args->keepGoing);
            const engine::ScriptOutcome outcome = host.scripts().Run(world, args->script);
            std::fprintf(outcome.passed ? stdout : stderr, "%s\n", outcome.message.c_str());
            if (outcome.passed)
                for (const std::string& line : host.summary()) std::printf("  %s\n", line.c_str());
            return outcome.passed ? 0 : 1;
        }
        if (args->scene.empty() || !args->frames) {
            Usage();
            return 2;
        }
        if (engine::LoadResult r = world.LoadSceneNow(args->scene); !r.ok()) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 1;
        }
        for (long i = 0; i < *args->frames; ++i) world.Step(engine::ScriptRunner::kFrameTime);
        std::printf("ran %ld frames of %s\n", *args->frames, world.activeScene().name.c_str());
        return 0;
    }
    options.graphics = game::Graphics::Window;
    game::GameHost host(options);
    engine::World& world = host.world();
    const std::string first =
        args->scene.empty() && !world.buildScenes().empty() ? world.buildScenes().front() : args->scene;
    if (engine::LoadResult r = world.LoadSceneNow(first); !r.ok()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    // Real frame times from the steady clock; the world clamps a long hitch.
    auto last = std::chrono::steady_clock::now();
    while (host.running()) {
        const auto now = std::chrono::steady_clock::now();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return 0;
}
