#include "engine/EngineComponents.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // each engine area adds its components here
    RegisterPhysicsComponents(registry);
}

}  // namespace engine
