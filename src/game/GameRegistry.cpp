#include "game/GameRegistry.h"

#include "combat/CombatComponents.h"
#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "movement/MovementComponents.h"
#include "status/StatusComponents.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterMovementComponents(registry);
    RegisterStatusComponents(registry);
    RegisterCombatComponents(registry);
}

}  // namespace game
