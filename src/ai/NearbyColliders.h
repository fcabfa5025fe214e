#pragma once
// The colliders overlapping a sphere, through the physics engine's overlap query.

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class World;
}  // namespace engine

namespace game {

/// Replaces `out` with every collider overlapping the sphere (all layers, triggers included), in
/// the order the query returns them; empty in a world without physics.
void CollidersNear(engine::World& world, engine::vec3 centre, float radius, std::vector<engine::Collider*>& out);

}  // namespace game
