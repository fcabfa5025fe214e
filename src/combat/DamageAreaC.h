#pragma once
// DamageAreaC: a static hazard (spikes, lava) that hits the player with a fixed physical amount
// of the normal element every time the player enters it. No popup, no other effect.

#include "engine/scene/Component.h"

namespace game {

class DamageAreaC : public engine::Component {
public:
    int damage = 50;

    /// A collider of `other` entered the hazard.
    void OnContact(engine::GameObject& other);
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<DamageAreaC>& t);
};

}  // namespace game
