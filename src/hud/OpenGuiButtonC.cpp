/*
 * Supplies the three overrides a touch button needs here: its rectangle, the touch phase that
 * counts as a press, and the action to run. The rectangle comes from a free function that works
 * only from its arguments, so it can be computed for any screen size. The action looks up the
 * window components on the actor at each press and keeps no pointer to them. It only toggles;
 * whether a window is open is not recorded here.
 */
#include "hud/OpenGuiButtonC.h"

#include <cmath>

#include "combat/SkillWindowC.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/StatusWindowC.h"
#include "hud/UiMasterC.h"
#include "items/InventoryC.h"
#include "world/QuestStatC.h"

namespace game {

// Each alignment picks one of three x values and one of three y values. At the edges the offsets
// are margins inward; in the middle column `posX` shifts right, and in the middle row `posY`
// shifts down. With an 801 × 600 screen, size 50, posX 10 and posY 20: left 10, middle 400 + 10 −
// 25 = 385, right 741; top 530, centre 280, bottom 20.
engine::Rect AnchoredRect(ButtonPos alignment, engine::vec2 screen, float posX, float posY, float size) {
    const float halfW = std::floor(screen.x / 2), halfH = std::floor(screen.y / 2);
    const float left = posX, middle = halfW + posX - size / 2, right = screen.x - size - posX;
    const float top = screen.y - posY - size, centre = (screen.y - halfH) - posY, bottom = posY;
    engine::vec2 corner(0.0f);
    switch (alignment) {
        case ButtonPos::TopLeft:
            corner = {left, top};
            break;
        case ButtonPos::TopMiddle:
            corner = {middle, top};
            break;
        case ButtonPos::TopRight:
            corner = {right, top};
            break;
        case ButtonPos::BottomLeft:
            corner = {left, bottom};
            break;
        case ButtonPos::BottomMiddle:
            corner = {middle, bottom};
            break;
        case ButtonPos::BottomRight:
            corner = {right, bottom};
            break;
        case ButtonPos::MiddleLeft:
            corner = {left, centre};
            break;
        case ButtonPos::MiddleRight:
            corner = {right, centre};
            break;
        case ButtonPos::Middle:
            corner = {middle, centre};
            break;
    }
    return {corner.x, corner.y, size, size};
}

void OpenGuiButtonC::Describe(engine::TypeBuilder<OpenGuiButtonC>& t) {
    t.Inherit<TouchButton>().Field("open", &OpenGuiButtonC::open).Field("alignment", &OpenGuiButtonC::alignment);
}

engine::Rect OpenGuiButtonC::Placement(engine::vec2 screen) const {
    return AnchoredRect(alignment, screen, posX, posY, size);
}

bool OpenGuiButtonC::Presses(const engine::Touch& touch) const {
    return touch.phase == engine::TouchPhase::Began;  // one toggle per tap
}

void OpenGuiButtonC::Act(engine::GameObject& actor) {
    auto* master = actor.GetComponent<UiMasterC>();
    switch (open) {
        case GuiType::Inventory: {
            auto* inventory = actor.GetComponent<InventoryC>();
            // The master is used unless the actor's own inventory asks for the legacy window. With
            // neither component on the actor the press does nothing.
            if (master && (!inventory || !inventory->useLegacyUi))
                master->OnOffInventoryMenu();
            else if (inventory)
                inventory->OnOffMenu();
            break;
        }
        case GuiType::Skill: {
            auto* window = actor.GetComponent<SkillWindowC>();
            if (master && (!window || !window->useLegacyUi))
                master->OnOffSkillMenu();
            else if (window)
                window->OnOffMenu();
            break;
        }
        case GuiType::Status: {
            auto* window = actor.GetComponent<StatusWindowC>();
            // Here the choice rests on the component being enabled, not on a `useLegacyUi` flag:
            // an enabled status window takes precedence over the master.
            if (master && (!window || !window->enabled()))
                master->OnOffStatusMenu();
            else if (window)
                window->OnOffMenu();
            break;
        }
        case GuiType::Quest:
            if (auto* log = actor.GetComponent<QuestStatC>()) log->OnOffMenu();
            break;
    }
}

}  // namespace game
