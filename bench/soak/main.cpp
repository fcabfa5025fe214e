// arpg-soak: an hour (by default) of simulated fighting on Field1, headless, with the process's
// resident memory sampled once a simulated minute.
//   arpg-soak [--minutes M]
//
// Every round of about five simulated seconds a goblin is spawned next to the player and killed, the
// player casts the three skills, picks up a key dropped at his feet and the game saves a record
// to the settings store. A long session must not grow: memory that still climbs after the first
// minutes is something kept by mistake, and the objects alive at the end say what it is.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/Settings.h"
#include "game/GameHost.h"

namespace {

/// The resident set size of this process now, in kB (0 where the system does not say).
long RssKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

std::map<std::string, int> LiveObjectsByName(engine::World& world) {
    std::map<std::string, int> counts;
    world.ForEachObject([&](engine::GameObject& o) { ++counts[o.name()]; });
    return counts;
}

int Total(const std::map<std::string, int>& counts) {
    int n = 0;
    for (const auto& [name, count] : counts) n += count;
    return n;
}

// One round: spawn and kill, cast, pick up (a copy of the field's key, which knows its gate);
// about five seconds. The player is put back at the camp and kept alive, so every round plays
// the same.
const engine::Json& Round() {
    static const engine::Json steps = engine::Json::parse(R"([
        { "set": "Player.Transform.position", "value": [0, 0.05, 0] },
        { "set": "Player.StatusC.health", "value": 300 },
        { "set": "Player.StatusC.mana", "value": 120 },
        { "spawn": "Goblin", "position": [2, 0.1, 2], "as": "SoakGoblin" },
        { "wait": 0.5 },
        { "send": "SoakGoblin", "message": "OnDamage", "args": [100000, 0] },
        { "wait": 0.5 },
        { "key": "1" }, { "wait": 1.0 },
        { "key": "2" }, { "wait": 1.0 },
        { "key": "3" }, { "wait": 1.0 },
        { "spawn": "KeyA", "position": [0, 0.6, 0], "as": "SoakKey" },
        { "wait": 1.0 }
    ])");
    return steps;
}

constexpr int kFramesPerMinute = 60 * 60;

// A save as the game's save points make one: a record of the player's state in one frame.
void Save(engine::World& world, int round) {
    engine::SettingsStore& store = world.Get<engine::Settings>()->store();
    engine::GameObject* player = world.Find("Player");
    const engine::vec3 at = player ? player->transform().position() : engine::vec3(0);
    store.SetInt("SoakRound", round);
    store.SetFloat("PlayerX", at.x);
    store.SetFloat("PlayerZ", at.z);
    store.SetString("Name0", "Soak " + std::to_string(round));
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        const char* end = value + std::strlen(value);
        if (arg == "--minutes" && std::from_chars(value, end, minutes).ptr == end && minutes > 0) {
            ++i;
        } else {
            std::fprintf(stderr, "arpg-soak: unknown argument \"%s\"\nusage: arpg-soak [--minutes M]\n", arg.c_str());
            return 1;
        }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "arpg-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::perror("arpg-soak: temporary folder"), 1;
    int status = 0;
    {
        game::HostOptions options;
        options.contentDir = ARPG_CONTENT_DIR;
        options.dataDir = pattern;
        options.echoLog = false;
        game::GameHost host(options);
        engine::World& world = host.world();
        if (engine::LoadResult r = world.LoadSceneNow("Field1"); !r.ok()) {
            std::fprintf(stderr, "arpg-soak: %s\n", r.error.c_str());
            return 1;
        }
        std::map<std::string, int> firstMinute;
        long firstRss = 0;
        int frames = 0;
        int rounds = 0;
        for (int minute = 1; minute <= minutes && status == 0; ++minute) {
            while (frames < minute * kFramesPerMinute) {
                const engine::ScriptOutcome outcome = host.scripts().RunSteps(world, Round(), ".");
                frames += outcome.frames;
                if (!outcome.passed) {
                    std::fprintf(stderr, "arpg-soak: minute %d: %s\n", minute, outcome.message.c_str());
                    status = 1;
                    break;
                }
                Save(world, rounds++);
                world.Step(engine::ScriptRunner::kFrameTime);  // the frame that commits the save
                ++frames;
            }
            const std::map<std::string, int> live = LiveObjectsByName(world);
            const long rss = RssKb();
            if (minute == 1) firstMinute = live, firstRss = rss;
            std::printf("soak minute=%d rss_kb=%ld objects=%d\n", minute, rss, Total(live));
            std::fflush(stdout);
            if (minute == minutes) {
                std::printf(
                    "soak arpg minutes=%d frames=%d rounds=%d rss_minute1_kb=%ld rss_end_kb=%ld growth_kb=%ld\n",
                    minutes, frames, rounds, firstRss, rss, rss - firstRss);
                for (const auto& [name, count] : live)
                    if (const int before = firstMinute.count(name) ? firstMinute.at(name) : 0; count > before)
                        std::printf("  grew since minute 1: %s %d -> %d\n", name.c_str(), before, count);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return status;
}
