#pragma once
// SwitchAimModeC: on the player; the key "p" toggles the attack controller between normal aiming
// and over-the-shoulder ray-cast aiming, moving the main camera's target and height with it. In
// ray-cast aiming the camera follows the attack controller's zoom point (when it has one) and
// keeps the player's body turned to its yaw.

#include "engine/scene/Component.h"
#include "movement/AttackState.h"

namespace game {

class SwitchAimModeC : public engine::Component {
public:
    float targetHeightNormal = 1.6f;
    float targetHeightRayCast = 1.2f;

    /// One press of "p".
    void SwitchAimMode();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<SwitchAimModeC>& t);

private:
    engine::Ref<AttackState> attack_;
};

}  // namespace game
