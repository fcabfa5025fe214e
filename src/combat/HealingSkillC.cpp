/*
 * Applies a one-shot heal and buff to the caster. Start takes the caster from the BulletStatusC on
 * the same object and runs ApplyEffect at once, so the carrier's shooter must be recorded before
 * that.
 */
#include "combat/HealingSkillC.h"

#include "combat/BulletStatusC.h"
#include "combat/CombatTypes.h"
#include "common/PopupText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/IntMath.h"
#include "status/StatusC.h"

namespace game {

void HealingSkillC::Describe(engine::TypeBuilder<HealingSkillC>& t) {
    t.Field("hpRestore", &HealingSkillC::hpRestore)
        .Field("variance", &HealingSkillC::variance)
        .Field("Popup", &HealingSkillC::Popup)
        .Field("buffs", &HealingSkillC::buffs)
        .Field("statusAmount", &HealingSkillC::statusAmount)
        .Field("statusDuration", &HealingSkillC::statusDuration)
        .Field("shooterTag", &HealingSkillC::shooterTag)
        .Field("hitEffect", &HealingSkillC::hitEffect)
        .Field("target", &HealingSkillC::target)
        .Method("ApplyEffect", &HealingSkillC::ApplyEffect);
}

void HealingSkillC::Start() {
    // Without a carrier, target keeps whatever was set on the component.
    if (auto* carrier = gameObject().GetComponent<BulletStatusC>()) target = carrier->shooter;
    ApplyEffect();
}

void HealingSkillC::ApplyEffect() {
    engine::GameObject* caster = target.get();
    auto* status = caster ? caster->GetComponent<StatusC>() : nullptr;
    if (!status) {
        world().log().Error(gameObject().name() + ".HealingSkillC: the caster has no StatusC");
    } else {
        const engine::vec3 at = caster->transform().position();
        if (hpRestore > 0) {
            // Clamping to at most 100 keeps the lower bound of the roll from going below 0
            // percent.
            variance = ClampVariance(variance);
            const int v = world().random().Range(100 - variance, 100 + variance);
            // The roll replaces the base amount: 100 at 90 percent leaves 90, and a further call
            // would spread that 90, not the 100.
            hpRestore = PercentOf(hpRestore, v);
            status->Heal(hpRestore, 0);
            ShowPopup(world(), Popup, at, transform().rotation(), std::to_string(hpRestore));
        }
        // The effect keeps its prefab's own rotation, not that of the skill object.
        if (hitEffect) world().Instantiate(hitEffect, at, hitEffect.source()->transform().rotation());
        if (buffs != buff::None) status->ApplyBuff(static_cast<int>(buffs), statusDuration, statusAmount);
    }
    // Outside the branch, so the skill object goes away even when no caster was found.
    world().Destroy(&gameObject());
}

}  // namespace game
