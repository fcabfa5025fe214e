// Input: the per-frame latch with the game's bindings, and reading axes and keys by name as
// the player's components do every frame.

#include <benchmark/benchmark.h>

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

using namespace engine;

namespace {

Input GameInput() {
    InputBindingsResult loaded = LoadInputBindings(ARPG_CONTENT_DIR "/input.json");
    if (!loaded.ok()) std::abort();
    return Input(std::move(loaded.bindings));
}

void BM_InputFrameWithGameBindings(benchmark::State& state) {
    Input input = GameInput();
    input.FeedKey(Key::W, true);
    for (auto _ : state) {
        input.FeedMouseMotion({100, 100}, {1, 0});
        input.BeginFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(input.GetAxis("Vertical"));
    }
}
BENCHMARK(BM_InputFrameWithGameBindings);

void BM_InputReadsByName(benchmark::State& state) {
    Input input = GameInput();
    input.BeginFrame(1.0f / 60.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(input.GetAxis("Horizontal") + input.GetAxis("Vertical"));
        benchmark::DoNotOptimize(input.GetButtonDown("Jump") || input.GetButton("Fire1"));
        benchmark::DoNotOptimize(input.GetKey("left shift") || input.GetKeyDown("e"));
    }
}
BENCHMARK(BM_InputReadsByName);

}  // namespace
