// arpg: the game. With a display it opens a window on the first scene of the build list;
// headless it runs a scene for a number of frames or plays a script.

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "engine/scene/Schema.h"
#include "game/GameHost.h"

namespace {

// Holds the command line once parsed. An empty scene, script or screenshotDir means the option was
// not given, and main tests them that way.
struct Args {
    bool schema = false;
    bool headless = false;
    bool keepGoing = false;
    std::string scene;
    std::string script;
    // Optional because 0 is a valid count: --frames 0 loads the scene and runs no frame, while a
    // missing --frames without a script is a usage error.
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

// Reads the whole text as one number. from_chars stops at the first character it cannot use, so
// for "12x" ptr stays before end and the result is false. Empty text, a leading space or plus
// sign, and a value out of range for T fail too, as does a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

// About 46 hours of play at 60 frames a second: more is a typo, not a run anyone waits for.
constexpr long kMaxFrames = 10'000'000;

// The arguments, or why they cannot be read (naming the one at fault).
std::variant<Args, std::string> Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so that the loop does
        // not read the value as an option. The value is taken as it stands, even when it starts
        // with two dashes.
        auto text = [&](std::string& out) -> std::optional<std::string> {
            if (i + 1 >= argc) return arg + " needs a value";
            out = argv[++i];
            return std::nullopt;
        };
        std::optional<std::string> error;
        if (arg == "--schema") {
            a.schema = true;
        } else if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--keep-going") {
            a.keepGoing = true;
        } else if (arg == "--touch-controls") {
            a.touchControls = true;
        } else if (arg == "--scene") {
            error = text(a.scene);
        } else if (arg == "--script") {
            error = text(a.script);
        } else if (arg == "--data-dir") {
            error = text(a.dataDir);
        } else if (arg == "--content") {
            error = text(a.contentDir);
        } else if (arg == "--screenshot-dir") {
            error = text(a.screenshotDir);
        } else if (arg == "--frames") {
            std::string v;
            long n = 0;
            // The assignment inside the condition keeps a "needs a value" error and skips the
            // number check in that case, so the range message appears only for a value that was
            // really given.
            if (!(error = text(v)) && (!ParseNumber(v.c_str(), n) || n < 0 || n > kMaxFrames))
                error = "--frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", not \"" + v + "\"";
            a.frames = n;
        } else if (arg == "--seed") {
            std::string v;
            if (!(error = text(v)) && !ParseNumber(v.c_str(), a.seed))
                error = "--seed takes a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not \"" + v + "\"";
        } else {
            error = "unknown argument \"" + arg + "\"";
        }
        // The first error ends the parse and the half-filled Args is dropped. Without an error the
        // loop goes on, so an option given twice keeps its last value.
        if (error) return *error;
    }
    return a;
}

int UsageError(const std::string& why) {
    std::fprintf(stderr, "arpg: %s\n", why.c_str());
    Usage();
    return 1;
}

// Exits with `code`, unless standard output could not take what was written to it (a full
// disk, a closed pipe): a run whose output is lost has not succeeded.
int Finish(int code) {
    // Output is written through both std::cout and printf, so both are flushed and checked. ferror
    // also reports a write that failed earlier, which a successful last flush would not show.
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
        std::fprintf(stderr, "arpg: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::variant<Args, std::string> parsed = Parse(argc, argv);
    if (const auto* error = std::get_if<std::string>(&parsed)) return UsageError(*error);
    // Points into parsed, which lives until main returns.
    const Args* args = &std::get<Args>(parsed);
    game::HostOptions options;
    options.contentDir = args->contentDir;
    options.dataDir = args->dataDir;
    options.screenshotDir = args->screenshotDir;
    options.seed = args->seed;
    options.touchControls = args->touchControls;
    // Tested before headless, so --schema wins when both are given.
    if (args->schema) {
        options.echoLog = false;
        game::GameHost host(options);
        std::cout << engine::ContentSchema(host.world().registry()).dump(2) << "\n";
        return Finish(0);
    }
    if (args->headless) {
        // A script is enough by itself, and it is tested first below: with --script given, --scene
        // and --frames have no effect. Past this check, a run without a script has a scene name
        // and a frame count, so the later dereference of frames is valid.
        if (args->script.empty() && (args->scene.empty() || !args->frames))
            return UsageError("--headless needs --script FILE, or --scene and --frames");
        // Offscreen graphics are asked for only when there is a directory to put screenshots in.
        options.graphics = args->screenshotDir.empty() ? game::Graphics::None : game::Graphics::Offscreen;
        game::GameHost host(options);
        engine::World& world = host.world();
        if (!args->script.empty()) {
            host.scripts().SetKeepGoing(args->keepGoing);
            const engine::ScriptOutcome outcome = host.scripts().Run(world, args->script);
            std::fprintf(outcome.passed ? stdout : stderr, "%s\n", outcome.message.c_str());
            if (outcome.passed)
                for (const std::string& line : host.summary()) std::printf("  %s\n", line.c_str());
            return Finish(outcome.passed ? 0 : 1);
        }
        if (engine::LoadResult r = world.LoadSceneNow(args->scene); !r.ok()) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 1;
        }
        // Each step is the script runner's constant frame time instead of measured time, so the
        // simulated time depends on the frame count and not on the speed of the machine.
        for (long i = 0; i < *args->frames; ++i) world.Step(engine::ScriptRunner::kFrameTime);
        std::printf("ran %ld frames of %s\n", *args->frames, world.activeScene().name.c_str());
        return Finish(0);
    }
    options.graphics = game::Graphics::Window;
    game::GameHost host(options);
    engine::World& world = host.world();
    // front() needs a list that is not empty, hence the second test. A scene named on the command
    // line takes precedence over the list.
    const std::string first =
        args->scene.empty() && !world.buildScenes().empty() ? world.buildScenes().front() : args->scene;
    if (engine::LoadResult r = world.LoadSceneNow(first); !r.ok()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    // Real frame times from the steady clock; the world clamps a long hitch.
    auto last = std::chrono::steady_clock::now();
    while (host.running()) {
        // One clock reading ends the last frame and starts the next, so the time spent between two
        // steps is counted too.
        const auto now = std::chrono::steady_clock::now();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return 0;
}
