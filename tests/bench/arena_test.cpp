// The arena benchmark's workload is deterministic: a run is a measurement, not a sample. Both of
// its builds (engine components alone, and the game's own components) are held to that.

#include <gtest/gtest.h>

#include "bench/arena/Arena.h"

namespace {

class ArenaWorkload : public testing::TestWithParam<bool> {
protected:
    arena::ArenaConfig Config(int monsters, int frames) const { return {monsters, frames, GetParam(), {}}; }
};

TEST_P(ArenaWorkload, SameSettingsGiveTheSameCountsAndPositions) {
    const arena::ArenaConfig config = Config(50, 120);
    const arena::ArenaResult a = arena::RunArena(config);
    const arena::ArenaResult b = arena::RunArena(config);
    EXPECT_EQ(a.spawned, b.spawned);
    EXPECT_EQ(a.hits, b.hits);
    ASSERT_EQ(a.monsterPositions.size(), 50u);
    EXPECT_EQ(a.monsterPositions, b.monsterPositions);
    int moved = 0;  // monsters near a target chase it within these two seconds
    for (int i = 0; i < 50; ++i) {
        const engine::vec2 start = arena::R2(i + 101);
        moved += glm::distance(engine::vec2(a.monsterPositions[i].x, a.monsterPositions[i].z), start) > 1 ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
}

TEST_P(ArenaWorkload, MonstersThatReachTheirTargetsShootAndHit) {
    const arena::ArenaResult r = arena::RunArena(Config(100, 600));
    EXPECT_GT(r.spawned, 0);
    EXPECT_GT(r.hits, 0);
    EXPECT_LE(r.hits, r.spawned);  // one hit at most per projectile
}

TEST_P(ArenaWorkload, EveryFrameIsTimedAndReported) {
    std::vector<int> seen;
    arena::ArenaConfig config = Config(10, 5);
    config.afterFrame = [&](int frame) { seen.push_back(frame); };
    const arena::ArenaResult r = arena::RunArena(config);
    EXPECT_EQ(r.frameMs.size(), 5u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
}

INSTANTIATE_TEST_SUITE_P(Builds, ArenaWorkload, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& test) { return test.param ? "Game" : "Engine"; });

TEST(ArenaPoints, FollowTheR2Sequence) {
    // frac(0.5 + 1/g) = 0.2548776662..., frac(0.5 + 1/g^2) = 0.0698402909...
    const engine::vec2 p = arena::R2(1);
    EXPECT_NEAR(p.x, -150 + 300 * 0.2548776662, 1e-3);
    EXPECT_NEAR(p.y, -150 + 300 * 0.0698402909, 1e-3);
}

}  // namespace
