#include "ai/NearbyColliders.h"

#include "engine/scene/World.h"

namespace game {

// Interim until the physics components land: the tag index stands in for the overlap query.
void CollidersNear(engine::World& world, engine::vec3 centre, float radius, std::vector<engine::GameObject*>& out) {
    out.clear();
    for (const char* tag : {"Player", "Ally"})
        for (engine::GameObject* o : world.ObjectsWithTag(tag))
            if (glm::length(o->transform().position() - centre) <= radius) out.push_back(o);
}

}  // namespace game
