#include "game/GameRegistry.h"

#include "ai/AiComponents.h"
#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "world/WorldComponents.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterAiComponents(registry);
    RegisterWorldComponents(registry);
}

}  // namespace game
