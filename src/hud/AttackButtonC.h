#pragma once
// AttackButtonC and SkillButtonC: on-screen buttons in the lower right corner, `posX` and `posY`
// pixels from the right and bottom edges, that ask the player's attack controller for a swing or
// for the skill of slot `skillID` in every frame a finger rests on them (the controller paces
// the actual swings and casts).

#include "hud/TouchButton.h"

namespace game {

class AttackButtonC : public TouchButton {
public:
    static void Describe(engine::TypeBuilder<AttackButtonC>& t);

protected:
    engine::Rect Placement(engine::vec2 screen) const override;
    bool Presses(const engine::Touch& touch) const override;
    void Act(engine::GameObject& actor) override;
    bool ShownWhilePaused() const override { return false; }  // attacks are refused then
};

class SkillButtonC : public AttackButtonC {
public:
    int skillID = 0;  // the slot cast

    static void Describe(engine::TypeBuilder<SkillButtonC>& t);

protected:
    void Act(engine::GameObject& actor) override;
};

}  // namespace game
