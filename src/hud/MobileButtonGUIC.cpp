/*
 * Draws the touch buttons and reads them in the same calls, then forwards held ones to the
 * player's AttackTriggerC. Nothing is drawn or scaled while the touch controls are hidden.
 */
#include "hud/MobileButtonGUIC.h"

#include "combat/AttackTriggerC.h"
#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/TouchControls.h"

namespace game {

void MobileButtonGUIC::Describe(engine::TypeBuilder<MobileButtonGUIC>& t) {
    using C = MobileButtonGUIC;
    t.Field("attackIcon", &C::attackIcon)
        .Field("skillIcon1", &C::skillIcon1)
        .Field("skillIcon2", &C::skillIcon2)
        .Field("skillIcon3", &C::skillIcon3)
        .Field("nativeSize", &C::nativeSize);
}

void MobileButtonGUIC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    if (!gui || !TouchControlsShown(world())) return;
    engine::GameObject* player = FindPlayer(world(), player_);
    auto* attack = player ? player->GetComponent<AttackTriggerC>() : nullptr;
    gui->ScaleToScreen(nativeSize);
    const float w = nativeSize.x, h = nativeSize.y;
    // The button call stands before the attack test because it also draws: the other way round,
    // the button would vanish whenever there is no controller.
    if (gui->RepeatButton({w - 185, h - 180, 120, 120}, attackIcon) && attack) attack->TriggerAttack();
    // At a width of 640 the skill buttons start at x 390, 470 and 550, each 80 wide, so they touch
    // without overlapping.
    const struct {
        const engine::Asset<engine::Texture>& icon;
        float x;
    } skills[] = {{skillIcon1, w - 250}, {skillIcon2, w - 170}, {skillIcon3, w - 90}};
    for (int slot = 0; slot < 3; ++slot)
        if (gui->RepeatButton({skills[slot].x, h - 265, 80, 80}, skills[slot].icon) && attack)
            attack->TriggerSkill(slot);
}

}  // namespace game
