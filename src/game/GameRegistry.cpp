#include "game/GameRegistry.h"

#include "ai/AiComponents.h"
#include "combat/CombatComponents.h"
#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "hud/HudComponents.h"
#include "movement/MovementComponents.h"
#include "status/StatusComponents.h"
#include "world/WorldComponents.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterMovementComponents(registry);
    RegisterStatusComponents(registry);
    RegisterCombatComponents(registry);
    RegisterAiComponents(registry);
    RegisterWorldComponents(registry);
    RegisterHudComponents(registry);
}

}  // namespace game
