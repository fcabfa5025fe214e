/*
 * Polls the player's input each frame and forwards it to the AttackTriggerC on the same object;
 * without either, the frame does nothing.
 */
#include "combat/AttackKeysC.h"

#include "combat/AttackTriggerC.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void AttackKeysC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    auto* attack = gameObject().GetComponent<AttackTriggerC>();
    if (!input || !attack) return;
    // GetButton reports a held button, so the trigger is called every frame while it is down;
    // skills below need a new key press.
    if (input->GetButton("Fire1")) attack->TriggerAttack();
    constexpr engine::Key kSlotKeys[] = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};
    for (int slot = 0; slot < 3; ++slot)
        if (input->GetKeyDown(kSlotKeys[slot])) attack->TriggerSkill(slot);
}

}  // namespace game
