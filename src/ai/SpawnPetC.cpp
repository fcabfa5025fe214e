/*
 * Performs a summon once, in Start, and then destroys its own carrier. The caster comes from the
 * BulletStatusC on the same object, so `shooter` must be set before Start runs.
 */
#include "ai/SpawnPetC.h"

#include "ai/AIfriendC.h"
#include "combat/AttackTriggerC.h"
#include "combat/BulletStatusC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {

void SpawnPetC::Describe(engine::TypeBuilder<SpawnPetC>& t) {
    t.Field("petPrefab", &SpawnPetC::petPrefab).Field("additionY", &SpawnPetC::additionY);
}

void SpawnPetC::Start() {
    const BulletStatusC* carrier = gameObject().GetComponent<BulletStatusC>();
    engine::GameObject* caster = carrier ? carrier->shooter.get() : nullptr;
    if (!caster) {
        world().log().Warning(gameObject().name() +
                              ": a summon needs the caster from its BulletStatusC; nothing is summoned");
        // The carrier goes even when the summon fails, so it does not stay in the scene.
        world().Destroy(&gameObject());
        return;
    }
    AttackTriggerC* attack = caster->GetComponent<AttackTriggerC>();
    // The old pet dies through its StatusC; one without that component is left alone. A caster
    // without AttackTriggerC still gets a pet, but nothing remembers it.
    if (attack && attack->pet)
        if (StatusC* previous = attack->pet->GetComponent<StatusC>()) previous->Death();
    engine::GameObject* pet = world().Instantiate(petPrefab, transform().position() + engine::vec3(0, additionY, 0),
                                                  caster->transform().rotation());
    if (!pet) world().log().Warning(gameObject().name() + ": the summon has no pet template");
    if (pet)
        if (AIfriendC* ally = pet->GetComponent<AIfriendC>()) ally->master = caster;
    // Written even when the spawn failed, so the caster does not keep pointing to the previous
    // pet.
    if (attack) attack->pet = pet;
    world().Destroy(&gameObject());
}

}  // namespace game
