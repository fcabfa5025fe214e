#include "game/GameRegistry.h"

#include "combat/CombatComponents.h"
#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "movement/MovementComponents.h"
#include "status/StatusComponents.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterStatusComponents(registry);
    RegisterCombatComponents(registry);
    RegisterMovementComponents(registry);
}

}  // namespace game
