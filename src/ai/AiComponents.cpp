/*
 * Makes the monster, patrol, loot and pet components known to the component registry in a single
 * call.
 */
#include "ai/AiComponents.h"

#include "ai/AIfriendC.h"
#include "ai/AIsetC.h"
#include "ai/DropItemC.h"
#include "ai/FlyingEnemyC.h"
#include "ai/MonsterSkillC.h"
#include "ai/PatrolComponents.h"
#include "ai/RespawnMonsterC.h"
#include "ai/ShowEnemyHealthC.h"
#include "ai/SpawnPetC.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

// Each type is registered by its own line, so a component class added to this group needs one here
// and its header included above.
void RegisterAiComponents(engine::ComponentRegistry& registry) {
    registry.Register<AIsetC>();
    registry.Register<MonsterSkillC>();
    registry.Register<FlyingEnemyC>();
    registry.Register<PatrollingAiC>();
    registry.Register<PatrollingAiWaypointC>();
    registry.Register<NPCPatrollingC>();
    registry.Register<RespawnMonsterC>();
    registry.Register<DropItemC>();
    registry.Register<ShowEnemyHealthC>();
    registry.Register<AIfriendC>();
    registry.Register<SpawnPetC>();
}

}  // namespace game
