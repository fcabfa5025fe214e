/*
 * Draws the skill and buff icons afresh in each GUI pass from the attack controller and status on
 * the same object, keeping no state of its own. OnGUI sets the scale before either helper runs,
 * because both give their rectangles in nativeSize units. Without an attack controller nothing is
 * drawn; without a status only the buff icons are missing.
 */
#include "hud/AttackIconsC.h"

#include "combat/AttackTriggerC.h"
#include "common/GameState.h"
#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/TouchControls.h"
#include "status/StatusC.h"

namespace game {

void AttackIconsC::Describe(engine::TypeBuilder<AttackIconsC>&) {}

void AttackIconsC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    const auto* attack = gameObject().GetComponent<AttackTriggerC>();
    if (!gui || !attack) return;
    gui->ScaleToScreen(attack->nativeSize);
    if (attack->drawGUI && SkillsUsable()) DrawSkillIcons(*gui, *attack);
    if (const auto* status = gameObject().GetComponent<StatusC>()) DrawBuffIcons(*gui, *attack, *status);
}

bool AttackIconsC::SkillsUsable() {
    return !GamePaused(world()) && !GameState::Of(world()).freezeAll && !TouchControlsShown(world());
}

void AttackIconsC::DrawSkillIcons(engine::Gui& gui, const AttackTriggerC& attack) {
    const auto& skill = attack.skill;
    // Guards the slot index as well as the contents, so an unset skillEquip, a list shorter than
    // three or a slot lacking its prefab or icon draws nothing.
    const auto usable = [&](int i) {
        return i >= 0 && i < static_cast<int>(skill.size()) && skill[i].skillPrefab && skill[i].icon;
    };
    const float w = attack.nativeSize.x, h = attack.nativeSize.y;
    const float s = static_cast<float>(attack.skillIconSize);
    // The division is done on integers before the cast: a skillIconSize of 55 gives 27, not 27.5.
    const float half = static_cast<float>(attack.skillIconSize / 2);
    // On a 640 × 480 layout with size 60 this puts the large icon at (552, 400).
    if (usable(attack.skillEquip)) gui.DrawTexture({w - s - 28, h - s - 20, s, s}, skill[attack.skillEquip].icon);
    const engine::vec2 corners[] = {{w - s - 50, h - s - 50}, {w - s - 10, h - s - 60}, {w - s + 30, h - s - 50}};
    for (int i = 0; i < 3; ++i)
        if (usable(i)) gui.DrawTexture({corners[i].x, corners[i].y, half, half}, skill[i].icon);
}

void AttackIconsC::DrawBuffIcons(engine::Gui& gui, const AttackTriggerC& attack, const StatusC& status) {
    // The icon member is a reference into the controller, so this table must not outlive the call.
    // Each buff keeps its own row: with only barrier on, its icon stays at 260 and the row at 200
    // is left empty.
    const struct {
        bool on;
        const engine::Asset<engine::Texture>& icon;
        float y;
    } buffs[] = {{status.brave, attack.braveIcon, 200},
                 {status.barrier, attack.barrierIcon, 260},
                 {status.faith, attack.faithIcon, 320},
                 {status.mbarrier, attack.magicBarrierIcon, 380}};
    for (const auto& buff : buffs)
        if (buff.on) gui.DrawTexture({30, buff.y, 60, 60}, buff.icon);
}

}  // namespace game
