#pragma once
// HpMpRegenC: refills health and mana by a percentage of their maxima at fixed intervals while
// they are below the maximum. A full bar's timer neither grows nor resets.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "status/StatusC.h"

namespace game {

class HpMpRegenC : public engine::Component {
public:
    int hpRegen = 0;  // percent of totalMaxHealth per step; 0 disables
    int mpRegen = 3;  // percent of totalMaxMana per step; 0 disables
    float hpRegenDelay = 3.0f;
    float mpRegenDelay = 3.0f;
    float hpTime = 0;
    float mpTime = 0;
    engine::Ref<StatusC> stat;

    /// One step of health regeneration: at least 1 point, capped at the maximum.
    void HPRecovery();
    /// One step of mana regeneration: at least 1 point, capped at the maximum.
    void MPRecovery();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<HpMpRegenC>& t);
};

}  // namespace game
