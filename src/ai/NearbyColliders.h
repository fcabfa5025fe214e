#pragma once
// The objects whose colliders overlap a sphere, through the physics engine's overlap query.

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

/// Replaces `out` with the objects of every collider overlapping the sphere (all layers), in the
/// order the query returns them.
void CollidersNear(engine::World& world, engine::vec3 centre, float radius, std::vector<engine::GameObject*>& out);

}  // namespace game
