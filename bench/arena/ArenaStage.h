#pragma once
// What both builds of the arena share: the numbers of the workload, the ground and walls, the
// targets' circles, and the timed run of the frames.

#include "bench/arena/Arena.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class World;
}

namespace arena::stage {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kTargets = 20;
inline constexpr float kCapsuleRadius = 0.4f;
inline constexpr float kCapsuleHeight = 2;
inline constexpr float kSlopeLimit = 45;
inline constexpr float kStepOffset = 0.3f;
inline constexpr float kProjectileRadius = 0.3f;
inline constexpr float kCircleRadius = 20;
inline constexpr float kTargetSpeed = 3;
/// The targets keep to a layer of their own, so that the monsters' search for them reads no other
/// collider.
inline constexpr int kTargetLayer = 8;
inline constexpr engine::LayerMask kTargetLayers = engine::LayerMask{1} << kTargetLayer;

/// The ground and the grid of walls tagged "Wall".
void BuildGround(engine::World& world);

/// Centre of target i's circle, at the targets' height.
engine::vec3 TargetCentre(int i);
/// The angle a target walks round its circle in one fixed step, radians.
inline constexpr double kTargetStepAngle = kTargetSpeed / kCircleRadius * kDt;
/// Where a target walking its circle counter-clockwise from centre + (radius, 0, 0) is at `angle`.
engine::vec3 CirclePoint(engine::vec3 centre, double angle);
/// Where monster i starts.
engine::vec3 MonsterStart(int i);

/// Starts the world's components, then runs and times `config.frames` frames of kDt.
void RunFrames(engine::World& world, const ArenaConfig& config, ArenaResult& result);

ArenaResult RunEngineArena(const ArenaConfig& config);
ArenaResult RunGameArena(const ArenaConfig& config);

}  // namespace arena::stage
