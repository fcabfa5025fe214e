// Replays inputs through a fuzz target without libFuzzer, so every compiler's test run checks
// the corpora (the seeds and each reproducer kept as a regression input).
//
//   arpg-fuzz-replay <target> <file or folder>...

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& place) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_regular_file(place)) files.push_back(place);
    if (std::filesystem::is_directory(place))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(place))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: arpg-fuzz-replay <target> <file or folder>...\n", stderr);
        return 1;
    }
    const std::string name = argv[1];
    const auto targets = fuzz::Targets();
    const auto target =
        std::find_if(targets.begin(), targets.end(), [&](const fuzz::NamedTarget& t) { return t.name == name; });
    if (target == targets.end()) {
        std::fprintf(stderr, "arpg-fuzz-replay: no target \"%s\"\n", name.c_str());
        return 1;
    }
    std::size_t replayed = 0;
    for (int i = 2; i < argc; ++i) {
        const std::vector<std::filesystem::path> files = Inputs(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "arpg-fuzz-replay: no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::fprintf(stderr, "%s\n", file.string().c_str());  // the last one named is the culprit
            target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::printf("%s: replayed %zu inputs\n", name.c_str(), replayed);
    return 0;
}
