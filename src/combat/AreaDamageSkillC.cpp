/*
 * Deals repeated area damage from a carrier object. Start copies the carrier's settings and
 * strikes once, Update times the later pulses, and each pulse passes the opponents it finds to
 * Damage. Total damage, shooter, side and flinch are not copied but read from the carrier at each
 * pulse, so `bl` must stay valid for hits to happen.
 */
#include "combat/AreaDamageSkillC.h"

#include "combat/AbnormalStatAttackC.h"
#include "combat/BulletStatusC.h"
#include "combat/Sides.h"
#include "common/PopupText.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/HitText.h"
#include "status/IntMath.h"
#include "status/StatusC.h"

namespace game {

void AreaDamageSkillC::Describe(engine::TypeBuilder<AreaDamageSkillC>& t) {
    t.Field("radius", &AreaDamageSkillC::radius)
        .Field("delayPerHit", &AreaDamageSkillC::delayPerHit)
        .Field("duration", &AreaDamageSkillC::duration)
        .Field("element", &AreaDamageSkillC::element)
        .Field("attackType", &AreaDamageSkillC::attackType)
        .Field("wait", &AreaDamageSkillC::wait)
        .Field("bl", &AreaDamageSkillC::bl)
        .Field("variance", &AreaDamageSkillC::variance)
        .Field("popup", &AreaDamageSkillC::popup)
        .Field("hitEffect", &AreaDamageSkillC::hitEffect)
        .Method("ApplyDamage", &AreaDamageSkillC::ApplyDamage)
        .Method("Damage", &AreaDamageSkillC::Damage);
}

void AreaDamageSkillC::Start() {
    bl = gameObject().GetComponent<BulletStatusC>();
    if (BulletStatusC* carrier = bl.get()) {
        hitEffect = carrier->hitEffect;
        popup = carrier->Popup;
        attackType = carrier->AttackType;
        element = carrier->element;
        variance = ClampVariance(carrier->variance);  // as the carrier's own start leaves it
    } else {
        // Start goes on after this, but ApplyDamage returns at once without a carrier; the object
        // is still removed when its duration ends.
        world().log().Error(gameObject().name() + ".AreaDamageSkillC: no BulletStatusC on this object");
    }
    // Comes after the copying above because the first hits already use those values.
    ApplyDamage();
    if (duration > 0) world().Destroy(&gameObject(), duration);
}

void AreaDamageSkillC::Update() {
    // The frame that pulses adds no time, so the period is the delay plus one frame: with a 1
    // second delay and 0.25 second frames, four frames fill the timer and the fifth strikes, 1.25
    // seconds after the last pulse.
    if (wait >= delayPerHit) {
        ApplyDamage();
        wait = 0;
    } else {
        wait += world().time().deltaTime;
    }
}

void AreaDamageSkillC::ApplyDamage() {
    const BulletStatusC* carrier = bl.get();
    auto* physics = world().Get<engine::Physics>();
    if (!carrier || !physics) return;
    physics->OverlapSphere(transform().position(), radius, touched_);
    const engine::GameObject* shooter = carrier->shooter.get();
    // Hits can destroy colliders' objects only at the end of the frame, so the list stays valid.
    for (engine::Collider* collider : touched_) {
        engine::GameObject& object = collider->gameObject();
        // The shooter is excluded by identity as well, whatever the side test would say about it.
        if (&object != shooter && sides::IsOpponent(carrier->shooterTag, object)) Damage(&object);
    }
}

void AreaDamageSkillC::Damage(engine::GameObject* target) {
    const BulletStatusC* carrier = bl.get();
    if (!target || !carrier) return;
    auto* status = target->GetComponent<StatusC>();
    // An object can count as an opponent by side and still have no health to damage; it gets no
    // effect or popup.
    if (!status) {
        world().log().Error(gameObject().name() + ": target " + target->name() + " has no StatusC");
        return;
    }
    // Taken before the damage is applied, so the effect, popup and flinch direction share one
    // position.
    const engine::vec3 at = target->transform().position();
    const engine::quat rotation = transform().rotation();
    if (hitEffect) world().Instantiate(hitEffect, at, rotation);
    // Rolled per hit, so targets in the same pulse take different amounts. The value is a
    // percentage around 100; a variance of 15 starts the range at 85.
    const int v = world().random().Range(100 - variance, 100 + variance);
    const int amount = PercentOf(carrier->totalDamage, v);
    const int elementIndex = static_cast<int>(element);
    std::string result = attackType == AtkType::Physic ? status->OnDamage(amount, elementIndex)
                                                       : status->OnMagicDamage(amount, elementIndex);
    // Must be read before the text is moved into the popup on the next line, which leaves `result`
    // unspecified.
    const bool landed = hit_text::Landed(result);
    ShowPopup(world(), popup, at, rotation, std::move(result));
    // Depends on the carrier's flag alone, so a hit that did not land can still cause a flinch.
    // The direction points from the centre of the area to the target.
    if (carrier->flinch) target->SendMessage("Flinch", sides::DirectionFromTo(transform().position(), at));
    // The ailment makes its own chance roll, so a landed hit does not guarantee it.
    if (landed)
        if (auto* ailment = gameObject().GetComponent<AbnormalStatAttackC>()) ailment->InflictAbnormalStats(target);
}

}  // namespace game
