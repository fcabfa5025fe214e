/*
 * An on-screen button that opens or closes the system menu, placed by its alignment against the
 * screen size.
 */
#include "flow/MenuButtonC.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "flow/FlowState.h"
#include "flow/SaveLoadC.h"

namespace game {

void MenuButtonC::Describe(engine::TypeBuilder<MenuButtonC>& t) {
    t.Inherit<TouchButton>().Field("alignment", &MenuButtonC::alignment);
}

engine::Rect MenuButtonC::Placement(engine::vec2 screen) const {
    return AnchoredRect(alignment, screen, posX, posY, size);
}

bool MenuButtonC::Presses(const engine::Touch& touch) const {
    // A held or dragged finger reports other phases after Began, and accepting those would toggle
    // the menu again.
    return touch.phase == engine::TouchPhase::Began;  // one toggle per tap
}

void MenuButtonC::Act(engine::GameObject& /*actor*/) {
    if (SaveLoadC* menu = FlowState::Of(world()).systemMenu)
        menu->OnOffMenu();
    else
        world().log().Warning("MenuButtonC: this map has no system menu");
}

}  // namespace game
