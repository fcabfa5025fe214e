#pragma once
// ShowEnemyHealthC: the health bar of the monster the player hit last. It sits on the player; the
// carrier that lands a hit calls GetHP with the monster, and the bar shows the monster's name and
// health at the top of the screen for `duration` seconds after the last hit (an empty fill once
// the monster is gone). Laid out on the `nativeSize` virtual screen.

#include <string>

#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class ShowEnemyHealthC : public engine::Component {
public:
    engine::Asset<engine::Texture> border;
    engine::Asset<engine::Texture> hpBar;
    std::string enemyName;
    float duration = 7.0f;
    bool show = false;
    int borderWidth = 200;
    int borderHeigh = 26;
    int hpBarHeight = 20;
    float hpBarY = 28.0f;
    float barMultiply = 1.8f;   // fill width per percent of health
    float hpBarWidth = 180.0f;  // set at setup: barMultiply x 100
    engine::GuiStyle textStyle;
    int maxHp = 0;
    int hp = 0;
    float wait = 0;  // seconds since the last hit
    engine::ObjectRef target;
    engine::vec2 nativeSize{640, 480};

    /// A hit landed on `mon` (maximum health `mhealth`, shown as `monName`): show its bar afresh.
    void GetHP(int mhealth, engine::GameObject* mon, std::string monName);
    /// The fill's width for the current health, in virtual pixels.
    float FillWidth() const;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<ShowEnemyHealthC>& t);
};

}  // namespace game
