#pragma once
// JumpButtonC: the on-screen jump button, placed as the attack button is (`posX` and `posY`
// pixels from the right and bottom edges). While a finger rests on it the player's jump is held:
// on land the input controller's MobileJump, in water the swim controller's Water_MobileJump
// (swim up, and out at the shore); the frame no finger rests on it, both are released.

#include "hud/AttackButtonC.h"

namespace game {

class JumpButtonC : public AttackButtonC {
public:
    static void Describe(engine::TypeBuilder<JumpButtonC>& t);

    void Update() override;

protected:
    void Act(engine::GameObject& actor) override;

private:
    void Hold(bool held);

    bool held_ = false;
    bool pressedThisFrame_ = false;
};

}  // namespace game
