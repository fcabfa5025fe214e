#include "hud/HudComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "hud/AttackIconsC.h"
#include "hud/DamagePopupC.h"
#include "hud/SkillButtonCanvasC.h"
#include "hud/SkillTreeCanvasC.h"

namespace game {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<DamagePopupC>();
    registry.Register<SkillTreeCanvasC>();
    registry.Register<SkillButtonCanvasC>();
    registry.Register<AttackIconsC>();
}

}  // namespace game
