// The arena benchmark's workload is deterministic: a run is a measurement, not a sample.

#include <gtest/gtest.h>

#include "bench/arena/Arena.h"

namespace {

TEST(ArenaWorkload, SameSettingsGiveTheSameCountsAndPositions) {
    const arena::ArenaConfig config{50, 120, false};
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

TEST(ArenaWorkload, PointsFollowTheR2Sequence) {
    // frac(0.5 + 1/g) = 0.2548776662..., frac(0.5 + 1/g^2) = 0.0698402909...
    const engine::vec2 p = arena::R2(1);
    EXPECT_NEAR(p.x, -150 + 300 * 0.2548776662, 1e-3);
    EXPECT_NEAR(p.y, -150 + 300 * 0.0698402909, 1e-3);
}

}  // namespace
