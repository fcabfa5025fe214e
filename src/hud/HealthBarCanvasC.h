#pragma once
// HealthBarCanvasC: the canvas HUD of the player's health, mana, experience and level. The
// health and mana bars glide toward the status at one full bar per second of real time (so they
// move while a window pauses the game) and never overshoot; the experience bar, the level and
// the texts change at once. The HUD survives map loads and removes itself once the player is
// gone. A maximum of 0 shows an empty bar.

#include "engine/gui/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class HealthBarCanvasC : public engine::Component {
public:
    engine::Ref<engine::ui::Image> hpBar;
    engine::Ref<engine::ui::Image> mpBar;
    engine::Ref<engine::ui::Image> expBar;  // optional
    engine::Ref<engine::ui::Text> hpText;   // optional
    engine::Ref<engine::ui::Text> mpText;   // optional
    engine::Ref<engine::ui::Text> lvText;   // optional
    engine::ObjectRef player;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<HealthBarCanvasC>& t);
};

}  // namespace game
