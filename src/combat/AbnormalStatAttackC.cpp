/*
 * Rolls for an ailment on targets that reach it by two routes. Trigger contacts pass through
 * OnContact, which checks the side, while an area skill calls InflictAbnormalStats directly after
 * its own check.
 */
#include "combat/AbnormalStatAttackC.h"

#include "combat/BulletStatusC.h"
#include "combat/Sides.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {

void AbnormalStatAttackC::Describe(engine::TypeBuilder<AbnormalStatAttackC>& t) {
    t.Field("inflictStatus", &AbnormalStatAttackC::inflictStatus)
        .Field("chance", &AbnormalStatAttackC::chance)
        .Field("statusDuration", &AbnormalStatAttackC::statusDuration)
        .Field("shooterTag", &AbnormalStatAttackC::shooterTag)
        .Method("InflictAbnormalStats", &AbnormalStatAttackC::InflictAbnormalStats);
}

void AbnormalStatAttackC::Start() {
    // Without a carrier component the preset tag stays in force.
    if (auto* carrier = gameObject().GetComponent<BulletStatusC>()) shooterTag = carrier->shooterTag;
}

void AbnormalStatAttackC::OnTriggerEnter(engine::Collider& other) {
    OnContact(other.gameObject());
}

void AbnormalStatAttackC::OnContact(engine::GameObject& other) {
    // The side is tested only here; InflictAbnormalStats accepts whatever target it is given, so
    // direct callers must choose opponents themselves.
    if (sides::IsOpponent(shooterTag, other)) InflictAbnormalStats(&other);
}

void AbnormalStatAttackC::InflictAbnormalStats(engine::GameObject* target) {
    // A chance of 0 or less ends here without using up a random number.
    if (chance < 1 || !target) return;
    if (!world().random().Chance(chance)) return;
    // ApplyAbnormalStat holds ailments off while the player rides and runs the target's own
    // resistance roll inside the ailment.
    if (auto* status = target->GetComponent<StatusC>())
        status->ApplyAbnormalStat(static_cast<int>(inflictStatus), statusDuration);
}

}  // namespace game
