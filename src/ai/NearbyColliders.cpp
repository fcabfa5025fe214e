/*
 * Answers a sphere overlap query through the world's physics, or with a cleared list when the
 * world has none, so stale contents never survive.
 */
#include "ai/NearbyColliders.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace game {

void CollidersNear(engine::World& world, engine::vec3 centre, float radius, std::vector<engine::Collider*>& out) {
    if (engine::Physics* physics = world.Get<engine::Physics>())
        physics->OverlapSphere(centre, radius, out);
    else
        out.clear();
}

}  // namespace game
