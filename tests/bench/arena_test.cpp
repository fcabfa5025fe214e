// The arena benchmark's workload is deterministic: a run is a measurement, not a sample.

#include <gtest/gtest.h>

#include "bench/arena/Arena.h"

namespace {

TEST(ArenaWorkload, SameSettingsGiveTheSameCountsAndPositions) {
    const arena::ArenaConfig config{50, 120, false};
    const arena::ArenaResult a = arena::RunArena(config);
    const arena::ArenaResult b = arena::RunArena(config);
    EXPECT_GT(a.spawned, 0);
    EXPECT_EQ(a.spawned, b.spawned);
    EXPECT_EQ(a.hits, b.hits);
    ASSERT_EQ(a.monsterPositions.size(), 50u);
    EXPECT_EQ(a.monsterPositions, b.monsterPositions);
}

TEST(ArenaWorkload, PointsFollowTheR2Sequence) {
    // frac(0.5 + 1/g) = 0.2548776662..., frac(0.5 + 1/g^2) = 0.0698402909...
    const engine::vec2 p = arena::R2(1);
    EXPECT_NEAR(p.x, -150 + 300 * 0.2548776662, 1e-3);
    EXPECT_NEAR(p.y, -150 + 300 * 0.0698402909, 1e-3);
}

}  // namespace
