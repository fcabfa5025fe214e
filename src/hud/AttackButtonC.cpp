/*
 * Places square touch buttons and passes their presses to the actor's AttackTriggerC, as a swing
 * or as a numbered skill; an actor without that component ignores them.
 */
#include "hud/AttackButtonC.h"

#include "combat/AttackTriggerC.h"
#include "engine/scene/GameObject.h"

namespace game {

void AttackButtonC::Describe(engine::TypeBuilder<AttackButtonC>& t) {
    t.Inherit<TouchButton>();
}

void SkillButtonC::Describe(engine::TypeBuilder<SkillButtonC>& t) {
    t.Field("skillID", &SkillButtonC::skillID).Inherit<TouchButton>();
}

engine::Rect AttackButtonC::Placement(engine::vec2 screen) const {
    // On a screen 800 wide, size 100 and posX 20 put the left edge at 680.
    return {screen.x - size - posX, posY, size, size};
}

bool AttackButtonC::Presses(const engine::Touch&) const {
    return true;  // a resting finger presses again every frame
}

void AttackButtonC::Act(engine::GameObject& actor) {
    if (auto* attack = actor.GetComponent<AttackTriggerC>()) attack->TriggerAttack();
}

void SkillButtonC::Act(engine::GameObject& actor) {
    if (auto* attack = actor.GetComponent<AttackTriggerC>()) attack->TriggerSkill(skillID);
}

}  // namespace game
