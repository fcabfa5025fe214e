/*
 * Makes the combat components known to the engine's component registry in a single call. The
 * registry belongs to the caller and is only borrowed for the duration of the call.
 */
#include "combat/CombatComponents.h"

#include "combat/AbnormalStatAttackC.h"
#include "combat/AreaDamageSkillC.h"
#include "combat/AttackKeysC.h"
#include "combat/AttackTriggerC.h"
#include "combat/BulletChildGetDamageC.h"
#include "combat/BulletMultipleSpawnC.h"
#include "combat/BulletSetParentC.h"
#include "combat/BulletShotC.h"
#include "combat/BulletStatusC.h"
#include "combat/DamageAreaC.h"
#include "combat/HealingSkillC.h"
#include "combat/MoveForwardC.h"
#include "combat/SkillDataC.h"
#include "combat/SkillWindowC.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

// Each type is passed as a template argument, so its full definition must be included above; a
// forward declaration is not enough. A new combat component needs both its include and a line here
// to be registered by this call.
void RegisterCombatComponents(engine::ComponentRegistry& registry) {
    registry.Register<BulletStatusC>();
    registry.Register<BulletShotC>();
    registry.Register<MoveForwardC>();
    registry.Register<BulletSetParentC>();
    registry.Register<BulletMultipleSpawnC>();
    registry.Register<BulletChildGetDamageC>();
    registry.Register<DamageAreaC>();
    registry.Register<AreaDamageSkillC>();
    registry.Register<AbnormalStatAttackC>();
    registry.Register<HealingSkillC>();
    registry.Register<AttackTriggerC>();
    registry.Register<SkillDataC>();
    registry.Register<SkillWindowC>();
    registry.Register<AttackKeysC>();
}

}  // namespace game
