/*
 * Turns the base button's repeated presses into one press and one release. During the base Update,
 * Act merely notes that a finger is there; afterwards the note is compared with held_, and Hold
 * passes on a change to the player's controllers.
 */
#include "hud/JumpButtonC.h"

#include "engine/scene/GameObject.h"
#include "movement/PlayerInputControllerC.h"
#include "movement/UnderwaterControllerC.h"

namespace game {

void JumpButtonC::Describe(engine::TypeBuilder<JumpButtonC>& t) {
    t.Inherit<AttackButtonC>();
}

void JumpButtonC::Update() {
    // Must be cleared before the base Update, which sets it again through Act; otherwise the jump
    // would never be released.
    pressedThisFrame_ = false;
    AttackButtonC::Update();  // presses (Act) for each finger resting on the button
    if (held_ != pressedThisFrame_) Hold(pressedThisFrame_);
}

void JumpButtonC::Act(engine::GameObject&) {
    pressedThisFrame_ = true;
}

void JumpButtonC::Hold(bool held) {
    held_ = held;
    engine::GameObject* actor = player.get();
    if (!actor) return;
    if (auto* controls = actor->GetComponent<PlayerInputControllerC>())
        held ? controls->MobileJump() : controls->MobileJumpRelease();
    if (auto* swimming = actor->GetComponent<UnderwaterControllerC>())
        held ? swimming->Water_MobileJump() : swimming->Water_MobileJumpRelease();
}

}  // namespace game
