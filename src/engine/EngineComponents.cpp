#include "engine/EngineComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Animation>();
    registry.Register<Animator>();
    registry.Register<AudioSource>();
}

}  // namespace engine
