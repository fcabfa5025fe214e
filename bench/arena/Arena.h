#pragma once
// The arena workload: monsters that sense targets with an overlap query, chase them with
// character controllers and shoot projectiles at them, on a walled ground. Deterministic: the
// same configuration gives the same counts and positions on every run.
//
// Two builds of the same arena: one on the engine's components alone (the workload as written,
// comparable with other engines), and one on the game's own components (monster AI, status,
// damage carriers), whose figure is what the game pays for that many monsters.

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace arena {

struct ArenaConfig {
    int monsters = 100;
    int frames = 600;
    /// Build the actors from the game's own components instead of the engine-only ones.
    bool game = false;
    /// Called after each frame (1-based), outside the timed part; for measurements of the run.
    std::function<void(int frame)> afterFrame;
};

struct ArenaResult {
    std::vector<double> frameMs;                 // wall time of each frame
    int spawned = 0;                             // projectiles spawned by monsters
    int hits = 0;                                // projectiles that hit a target
    std::vector<engine::vec3> monsterPositions;  // at the end, in creation order
};

/// Point k of the R2 low-discrepancy sequence scaled to [-150, 150]^2 (x, z).
engine::vec2 R2(int k);

ArenaResult RunArena(const ArenaConfig& config);

}  // namespace arena
