#include "world/WorldComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "world/DialogueC.h"
#include "world/GateC.h"
#include "world/GlobalConditionC.h"
#include "world/PickupKeyC.h"

namespace game {

void RegisterWorldComponents(engine::ComponentRegistry& registry) {
    registry.Register<GlobalConditionC>();
    registry.Register<GateC>();
    registry.Register<PickupKeyC>();
    registry.Register<DialogueC>();
}

}  // namespace game
