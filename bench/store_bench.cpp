/*
 * Times a settings store on a record of 300 keys: writing it and committing to disk, and reading
 * it back by key. Each benchmark opens its own store in a new temporary folder, so neither sees
 * the other's data. The key names are built before the loops, so only store calls and the making
 * of string values are timed.
 */
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh store in a private temporary folder, removed afterwards.
class TemporaryStore {
public:
    TemporaryStore() {
        std::string pattern = (fs::temp_directory_path() / "arpg-store-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer, so the folder's name is known only
        // after the call.
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store.Open(engine::SettingsFileIn(dir_));
    }
    ~TemporaryStore() { fs::remove_all(dir_); }

    engine::SettingsStore store;

private:
    fs::path dir_;
};

// A slot-sized record: 300 keys, mostly integers, a few floats and strings, as a save writes.
struct RecordKeys {
    std::vector<std::string> ints, floats, strings;
    RecordKeys() {
        for (int i = 0; i < 280; ++i) ints.push_back("Item" + std::to_string(i) + "0");
        for (int i = 0; i < 12; ++i) floats.push_back("PlayerX" + std::to_string(i));
        for (int i = 0; i < 8; ++i) strings.push_back("Name" + std::to_string(i));
    }
};

void WriteRecord(engine::SettingsStore& store, const RecordKeys& keys, int frame) {
    for (const std::string& key : keys.ints) store.SetInt(key, frame);
    for (const std::string& key : keys.floats) store.SetFloat(key, frame * 0.5f);
    for (const std::string& key : keys.strings) store.SetString(key, "Hero " + std::to_string(frame));
}

// Goal: under 5 ms per record, the commit's full sync included.
void BM_StoreWriteAndCommit300KeyRecord(benchmark::State& state) {
    TemporaryStore temporary;
    const RecordKeys keys;
    int frame = 0;
    for (auto _ : state) {
        // The frame number goes into each value, so every commit has changed data to write.
        WriteRecord(temporary.store, keys, ++frame);
        const engine::StoreCommitResult result = temporary.store.Commit();
        if (!result.ok) state.SkipWithError(result.message.c_str());
    }
}
// Wall time is used because waiting for the disk does not count as CPU time.
BENCHMARK(BM_StoreWriteAndCommit300KeyRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreRead300KeyRecord(benchmark::State& state) {
    TemporaryStore temporary;
    const RecordKeys keys;
    // Not committed, so the reads below are of values still pending in the store.
    WriteRecord(temporary.store, keys, 1);
    int64_t sum = 0;
    for (auto _ : state) {
        for (const std::string& key : keys.ints) sum += temporary.store.GetInt(key);
        for (const std::string& key : keys.floats) sum += temporary.store.GetFloat(key) > 0;
        for (const std::string& key : keys.strings) sum += temporary.store.GetString(key).size();
    }
    // Using the sum keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StoreRead300KeyRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
