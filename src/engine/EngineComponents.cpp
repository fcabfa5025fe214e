#include "engine/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
}

}  // namespace engine
