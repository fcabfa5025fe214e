/*
 * Enters the world component types into a registry in one call, so that whoever owns the registry
 * needs none of their headers. Register is instantiated on each class, which is why every one of
 * those headers is included here.
 */
#include "world/WorldComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "world/CheckPointC.h"
#include "world/ConditionTeleportC.h"
#include "world/DialogueC.h"
#include "world/GateC.h"
#include "world/GlobalConditionC.h"
#include "world/PickupKeyC.h"
#include "world/QuestClientC.h"
#include "world/QuestDataC.h"
#include "world/QuestProgressiveC.h"
#include "world/QuestStatC.h"
#include "world/QuestTriggerC.h"
#include "world/ResetPlayerPositionC.h"
#include "world/SetEventVarC.h"
#include "world/SpawnFromQuestC.h"
#include "world/TeleporterC.h"

namespace game {

// A new world component needs a line here as well as its include. TextDialogue is absent because
// it is a plain described struct and not a Component.
void RegisterWorldComponents(engine::ComponentRegistry& registry) {
    registry.Register<GlobalConditionC>();
    registry.Register<GateC>();
    registry.Register<PickupKeyC>();
    registry.Register<DialogueC>();
    registry.Register<QuestDataC>();
    registry.Register<QuestStatC>();
    registry.Register<QuestClientC>();
    registry.Register<QuestTriggerC>();
    registry.Register<QuestProgressiveC>();
    registry.Register<SpawnFromQuestC>();
    registry.Register<TeleporterC>();
    registry.Register<ConditionTeleportC>();
    registry.Register<CheckPointC>();
    registry.Register<ResetPlayerPositionC>();
    registry.Register<SetEventVarC>();
}

}  // namespace game
