#include "game/GameRegistry.h"

#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "movement/MovementComponents.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterMovementComponents(registry);
}

}  // namespace game
