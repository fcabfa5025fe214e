#include "game/GameRegistry.h"

#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
}

}  // namespace game
