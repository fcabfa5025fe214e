#pragma once
// Helpers shared by the tests: a world with every component registered, stepped in exact frames.

#include <filesystem>

#include "engine/scene/World.h"
#include "game/GameRegistry.h"

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

inline std::filesystem::path TestData() {
    return ARPG_TEST_DATA_DIR;
}

inline engine::WorldOptions TestOptions(std::filesystem::path contentDir = TestData()) {
    engine::WorldOptions options;
    options.contentDir = std::move(contentDir);
    return options;
}

class TestWorld : public engine::World {
public:
    explicit TestWorld(engine::WorldOptions options = TestOptions()) : engine::World(std::move(options)) {
        game::RegisterAllComponents(registry());
    }
    /// Steps `frames` frames of `dt` seconds each.
    void Run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    /// Steps frames of 1/60 s until `seconds` of real time have passed.
    void RunFor(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace testing_support
