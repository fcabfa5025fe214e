#pragma once
// AttackIconsC: the icons of the player's attack controller, drawn on the 640 × 480 virtual
// screen in the controller's `nativeSize`: the active skill slot's icon large in the lower right
// corner with the three slots' icons small around it (while the controller's `drawGUI` is set),
// and the active buffs' icons down the left edge. Pictures and sizes are the controller's fields.
//
// The slot icons are shown only while skills can be cast: not while the game is paused (a
// window or a conversation is open) or a conversation holds everyone still, so they never
// cover a conversation's "Next" button. Where the touch controls are shown, their skill
// buttons carry the icons in the same corner, so the slot icons stay away.

#include "engine/scene/Component.h"

namespace engine {
class Gui;
}

namespace game {

class AttackTriggerC;
class StatusC;

class AttackIconsC : public engine::Component {
public:
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<AttackIconsC>& t);

private:
    void DrawSkillIcons(engine::Gui& gui, const AttackTriggerC& attack);
    void DrawBuffIcons(engine::Gui& gui, const AttackTriggerC& attack, const StatusC& status);
    bool SkillsUsable();
};

}  // namespace game
