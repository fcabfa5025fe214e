#pragma once
// AreaDamageSkillC: turns a carrier into an area effect that hits every opposing character
// within `radius` at once and then every `delayPerHit` seconds, until `duration` has passed
// (0 or less: until something else removes it). Each hit rolls a fresh spread of the carrier's
// strength, shows a popup, may flinch, and passes landed hits on to an AbnormalStatAttackC on
// the same object.

#include <vector>

#include "combat/CombatTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "status/StatusTypes.h"

namespace engine {
class Collider;
}

namespace game {

class BulletStatusC;

class AreaDamageSkillC : public engine::Component {
public:
    float radius = 5.0f;
    float delayPerHit = 1.0f;
    float duration = 3.1f;
    Elementala element = Elementala::Normal;  // copied from the carrier on start
    AtkType attackType = AtkType::Physic;     // copied from the carrier on start
    float wait = 0;                           // time gathered toward the next pulse
    engine::Ref<BulletStatusC> bl;            // the carrier
    int variance = 15;                        // copied from the carrier on start
    engine::Prefab popup;                     // copied from the carrier's Popup on start
    engine::Prefab hitEffect;                 // copied from the carrier on start

    /// One pulse: every opposing character whose collider overlaps the sphere (all layers), once
    /// per collider, in the order the physics query returns them; never the carrier's shooter.
    void ApplyDamage();
    /// The hit on one character.
    void Damage(engine::GameObject* target);

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<AreaDamageSkillC>& t);

private:
    std::vector<engine::Collider*> touched_;  // reused between pulses
};

}  // namespace game
