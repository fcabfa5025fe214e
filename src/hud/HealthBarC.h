#pragma once
// HealthBarC: the older HUD, drawn with the immediate-mode GUI in screen pixels (no scaling): a
// frame picture, the health, mana and experience bars `barMultiply` pixels per percent wide
// (160 pixels full with the default 1.6), the level, and the health and mana as "value/max"
// over their bars. A maximum of 0 draws an empty bar.

#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class HealthBarC : public engine::Component {
public:
    engine::Asset<engine::Texture> maxHpBar;  // the frame behind the bars
    engine::Asset<engine::Texture> hpBar;
    engine::Asset<engine::Texture> mpBar;
    engine::Asset<engine::Texture> expBar;
    engine::vec2 maxHpBarPosition{20, 20};
    engine::vec2 hpBarPosition{152, 48};
    engine::vec2 mpBarPosition{152, 71};
    engine::vec2 expBarPosition{152, 94};
    engine::vec2 levelPosition{24, 86};
    int maxHpBarWidth = 310;
    int maxHpBarHeigh = 115;
    int barHeight = 19;
    int expBarHeight = 8;
    engine::GuiStyle textStyle;
    engine::GuiStyle hpTextStyle;
    float barMultiply = 1.6f;
    engine::ObjectRef player;
    float hptext = 100;  // width of the health and mana texts: barMultiply × 100 once awake

    void Awake() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<HealthBarC>& t);
};

}  // namespace game
