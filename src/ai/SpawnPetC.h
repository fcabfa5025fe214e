#pragma once
// SpawnPetC: on the damage carrier of a summoning skill. When the carrier starts it summons
// `petPrefab` beside it for the caster (the carrier's shooter): the caster's previous pet dies
// first (one pet at a time), the new one gets the caster as its master and is remembered in the
// caster's AttackTriggerC.pet, and the carrier removes itself.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class SpawnPetC : public engine::Component {
public:
    engine::Prefab petPrefab;
    /// Height above the carrier at which the pet appears.
    float additionY = 0.3f;

    void Start() override;

    static void Describe(engine::TypeBuilder<SpawnPetC>& t);
};

}  // namespace game
