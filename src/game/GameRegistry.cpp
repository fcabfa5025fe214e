/*
 * Fills one component registry by calling the engine's registration function and then one function
 * for each area of the game, so component classes of a new area become usable in content once its
 * function joins this list.
 */
#include "game/GameRegistry.h"

#include "ads/AdsComponents.h"
#include "ai/AiComponents.h"
#include "combat/CombatComponents.h"
#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "flow/FlowComponents.h"
#include "hud/HudComponents.h"
#include "items/ItemsComponents.h"
#include "movement/MovementComponents.h"
#include "scene/SceneComponents.h"
#include "status/StatusComponents.h"
#include "world/WorldComponents.h"

namespace game {

// GameHost calls this on a new world, before adding its subsystems.
void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterSceneComponents(registry);
    RegisterMovementComponents(registry);
    RegisterStatusComponents(registry);
    RegisterCombatComponents(registry);
    RegisterAiComponents(registry);
    RegisterAdsComponents(registry);
    RegisterItemsComponents(registry);
    RegisterFlowComponents(registry);
    RegisterWorldComponents(registry);
    RegisterHudComponents(registry);
}

}  // namespace game
