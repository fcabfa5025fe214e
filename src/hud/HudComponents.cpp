/*
 * Hands the HUD and window component types to the engine's registry in a single function. Register
 * is a template called with each concrete class, so the full class definitions are included rather
 * than forward declared. A new HUD component needs both its header above and a line in the
 * function below.
 */
#include "hud/HudComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "hud/AttackButtonC.h"
#include "hud/AttackIconsC.h"
#include "hud/DamagePopupC.h"
#include "hud/DragUiC.h"
#include "hud/HealthBarC.h"
#include "hud/HealthBarCanvasC.h"
#include "hud/JumpButtonC.h"
#include "hud/KeyCounterC.h"
#include "hud/KillNoticeC.h"
#include "hud/LevelUpNoticeC.h"
#include "hud/MinimapOnOffC.h"
#include "hud/MobileButtonGUIC.h"
#include "hud/MobileJoyStickC.h"
#include "hud/OpenGuiButtonC.h"
#include "hud/ShowTipC.h"
#include "hud/SkillButtonCanvasC.h"
#include "hud/SkillTreeCanvasC.h"
#include "hud/StatusWindowC.h"
#include "hud/StatusWindowCanvasC.h"
#include "hud/UiMasterC.h"
#include "hud/WindowSoundC.h"

namespace game {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<DamagePopupC>();
    registry.Register<SkillTreeCanvasC>();
    registry.Register<SkillButtonCanvasC>();
    registry.Register<AttackIconsC>();
    registry.Register<UiMasterC>();
    registry.Register<HealthBarCanvasC>();
    registry.Register<HealthBarC>();
    registry.Register<StatusWindowC>();
    registry.Register<StatusWindowCanvasC>();
    registry.Register<ShowTipC>();
    registry.Register<MinimapOnOffC>();
    registry.Register<DragUiC>();
    registry.Register<AttackButtonC>();
    // SkillButtonC has no header of its own name among the includes; its definition arrives
    // through one of the others.
    registry.Register<SkillButtonC>();
    // JumpButtonC is registered under its own type although it derives from AttackButtonC, since
    // registering a base class does not cover the classes built on it.
    registry.Register<JumpButtonC>();
    registry.Register<OpenGuiButtonC>();
    registry.Register<MobileButtonGUIC>();
    registry.Register<MobileJoyStickC>();
    registry.Register<LevelUpNoticeC>();
    registry.Register<KillNoticeC>();
    registry.Register<KeyCounterC>();
    registry.Register<WindowSoundC>();
}

}  // namespace game
