#include "engine/EngineComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    (void)registry;  // each engine area adds its components here
}

}  // namespace engine
