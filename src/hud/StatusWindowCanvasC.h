#pragma once
// StatusWindowCanvasC: the canvas status window that the HUD master makes for the player and
// shows or hides. Each frame it writes the player's name, level, base stats, totals (the
// defences with their buffs), experience, the experience still missing and the unspent points
// into whichever text elements the window has, and shows the four up buttons while a point is
// left. The window survives map loads and removes itself once the player is gone.

#include "engine/gui/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class StatusC;

class StatusWindowCanvasC : public engine::Component {
public:
    engine::ObjectRef player;
    engine::Ref<engine::ui::Text> charName;
    engine::Ref<engine::ui::Text> lv;
    engine::Ref<engine::ui::Text> atk;
    engine::Ref<engine::ui::Text> def;
    engine::Ref<engine::ui::Text> matk;
    engine::Ref<engine::ui::Text> mdef;
    engine::Ref<engine::ui::Text> exp;
    engine::Ref<engine::ui::Text> nextLv;
    engine::Ref<engine::ui::Text> stPoint;
    engine::Ref<engine::ui::Text> totalAtk;
    engine::Ref<engine::ui::Text> totalDef;
    engine::Ref<engine::ui::Text> totalMatk;
    engine::Ref<engine::ui::Text> totalMdef;
    engine::Ref<engine::ui::Button> atkUpButton;
    engine::Ref<engine::ui::Button> defUpButton;
    engine::Ref<engine::ui::Button> matkUpButton;
    engine::Ref<engine::ui::Button> mdefUpButton;

    /// Spends a point on stat `statusId` (0 STR, 1 DEF, 2 MATK, 3 MDEF).
    void UpgradeStatus(int statusId);
    /// Resumes the game and hides the window.
    void CloseMenu();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<StatusWindowCanvasC>& t);

private:
    StatusC* PlayerStatus() const;
};

}  // namespace game
