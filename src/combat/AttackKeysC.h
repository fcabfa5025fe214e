#pragma once
// AttackKeysC: the desktop and gamepad way into the player's attack controller, beside the
// on-screen buttons. While "Fire1" is held it requests a swing every frame, as a finger resting on
// the attack button does (the controller spaces the swings into its combo); the keys 1, 2 and 3
// (and the gamepad buttons the bindings give them) cast the skill in slot 0, 1 or 2.

#include "engine/scene/Component.h"

namespace game {

class AttackKeysC : public engine::Component {
public:
    void Update() override;

    static void Describe(engine::TypeBuilder<AttackKeysC>&) {}
};

}  // namespace game
