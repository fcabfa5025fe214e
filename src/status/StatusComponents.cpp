/*
 * Registers StatusC, HpMpRegenC and GainEXPC with the registry the caller passes in, and keeps no
 * state of its own.
 */
#include "status/StatusComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "status/GainEXPC.h"
#include "status/HpMpRegenC.h"
#include "status/StatusC.h"

namespace game {

void RegisterStatusComponents(engine::ComponentRegistry& registry) {
    registry.Register<StatusC>();
    registry.Register<HpMpRegenC>();
    registry.Register<GainEXPC>();
}

}  // namespace game
