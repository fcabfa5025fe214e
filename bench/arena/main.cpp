// arpg-bench: the project's benchmark program.
//   arpg-bench arena --monsters N [--frames F] [--game] [--report]
// --report adds a line with the process's peak resident memory after frame 100 and after the
// last frame, to show that a run's memory stays put once it is under way.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/arena/Arena.h"

namespace {

bool ParseInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

int Usage() {
    std::fputs("usage: arpg-bench arena --monsters N [--frames F] [--game] [--report]\n", stderr);
    return 2;
}

/// The peak resident set size of this process so far, in kB (0 where the system does not say).
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

constexpr int kEarlyFrame = 100;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "arena") return Usage();
    arena::ArenaConfig config;
    bool report = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--game")
            config.game = true;
        else if (arg == "--report")
            report = true;
        else if (arg == "--monsters" && i + 1 < argc && ParseInt(argv[i + 1], config.monsters))
            ++i;
        else if (arg == "--frames" && i + 1 < argc && ParseInt(argv[i + 1], config.frames) && config.frames > 0)
            ++i;
        else
            return Usage();
    }
    long earlyPeakKb = 0;
    long lastPeakKb = 0;
    if (report)
        config.afterFrame = [&](int frame) {
            if (frame == kEarlyFrame) earlyPeakKb = PeakRssKb();
            if (frame == config.frames) lastPeakKb = PeakRssKb();
        };
    const arena::ArenaResult r = arena::RunArena(config);
    std::vector<double> sorted = r.frameMs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const double p95 = sorted[std::min(n - 1, static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1)];
    double total = 0;
    for (double ms : r.frameMs) total += ms;
    std::printf("arena arpg N=%d frames=%d median_ms=%.3f p95_ms=%.3f total_s=%.3f spawned=%d hits=%d\n",
                config.monsters, config.frames, median, p95, total / 1000.0, r.spawned, r.hits);
    if (report)
        std::printf("memory peak_rss_kb frame%d=%ld frame%d=%ld\n", kEarlyFrame, earlyPeakKb, config.frames,
                    lastPeakKb);
    return 0;
}
