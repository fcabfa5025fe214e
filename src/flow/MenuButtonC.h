#pragma once
// MenuButtonC: an on-screen button at one of nine screen anchors that opens or closes the map's
// system menu (save, load, quit), once per touch that begins on it: what Escape does on a
// keyboard, for a phone player.

#include "engine/core/Reflect.h"
#include "hud/OpenGuiButtonC.h"
#include "hud/TouchButton.h"

namespace game {

class MenuButtonC : public TouchButton {
public:
    ButtonPos alignment = ButtonPos::TopRight;

    static void Describe(engine::TypeBuilder<MenuButtonC>& t);

protected:
    engine::Rect Placement(engine::vec2 screen) const override;
    bool Presses(const engine::Touch& touch) const override;
    void Act(engine::GameObject& actor) override;
};

}  // namespace game
