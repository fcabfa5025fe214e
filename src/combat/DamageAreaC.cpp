/*
 * Turns each trigger entry into one hit on an object tagged "Player"; a player without a StatusC
 * is skipped silently, and staying inside causes no further hits from here.
 */
#include "combat/DamageAreaC.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "status/StatusC.h"

namespace game {

void DamageAreaC::Describe(engine::TypeBuilder<DamageAreaC>& t) {
    t.Field("damage", &DamageAreaC::damage);
}

void DamageAreaC::OnTriggerEnter(engine::Collider& other) {
    OnContact(other.gameObject());
}

void DamageAreaC::OnContact(engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* status = other.GetComponent<StatusC>()) status->OnDamage(damage, static_cast<int>(Elementala::Normal));
}

}  // namespace game
