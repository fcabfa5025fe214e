/*
 * Shows a timed health bar for one monster at a time. GetHP records the monster and restarts the
 * timer, Update reads the current health from its StatusC until the time runs out, and OnGUI draws
 * from those stored values. The `show` flag gates both Update and OnGUI.
 */
#include "ai/ShowEnemyHealthC.h"

#include <algorithm>
#include <cstdint>

#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {

void ShowEnemyHealthC::Describe(engine::TypeBuilder<ShowEnemyHealthC>& t) {
    using C = ShowEnemyHealthC;
    t.Field("border", &C::border)
        .Field("hpBar", &C::hpBar)
        .Field("enemyName", &C::enemyName)
        .Field("duration", &C::duration)
        .Field("show", &C::show)
        .Field("borderWidth", &C::borderWidth)
        .Field("borderHeigh", &C::borderHeigh)
        .Field("hpBarHeight", &C::hpBarHeight)
        .Field("hpBarY", &C::hpBarY)
        .Field("barMultiply", &C::barMultiply)
        .Field("hpBarWidth", &C::hpBarWidth)
        .Field("textStyle", &C::textStyle)
        .Field("maxHp", &C::maxHp)
        .Field("hp", &C::hp)
        .Field("wait", &C::wait)
        .Field("target", &C::target)
        .Field("nativeSize", &C::nativeSize)
        .Method("GetHP", &C::GetHP);
}

void ShowEnemyHealthC::Start() {
    // Overwrites any preset width so that the full bar matches FillWidth at 100 percent: 1.8 x 100
    // = 180.
    hpBarWidth = barMultiply * 100;
}

void ShowEnemyHealthC::GetHP(int mhealth, engine::GameObject* mon, std::string monName) {
    maxHp = mhealth;
    enemyName = std::move(monName);
    target = mon;
    // A hit during the display restarts the full duration, also when it switches to another
    // monster.
    wait = 0;
    show = true;
}

void ShowEnemyHealthC::Update() {
    if (!show) return;
    if (wait >= duration) {
        show = false;
        return;
    }
    wait += world().time().deltaTime;
    const auto* status = target ? target->GetComponent<StatusC>() : nullptr;
    // Health is read anew each frame, so damage from other sources shows too. A vanished target or
    // one without StatusC counts as 0.
    hp = status ? status->health : 0;
}

float ShowEnemyHealthC::FillWidth() const {
    // A monster without health, or one hit below zero, shows an empty fill rather than a broken one.
    const int percent = maxHp > 0 ? static_cast<int>(std::int64_t{hp} * 100 / maxHp) : 0;
    // With maxHp 250 and hp 75 the percentage is 30 and the fill 54 wide. The product is taken in
    // 64 bits because hp * 100 would overflow an int above about 21 million.
    return barMultiply * static_cast<float>(std::max(0, percent));
}

void ShowEnemyHealthC::OnGUI() {
    if (!show) return;
    auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    const float centre = nativeSize.x / 2;
    // With the defaults the border spans y 25 to 51 around a bar from 28 to 48, leaving 3 units on
    // each side.
    gui->DrawTexture({centre - static_cast<float>(borderWidth / 2), hpBarY - 3, static_cast<float>(borderWidth),
                      static_cast<float>(borderHeigh)},
                     border);
    // The left edge is fixed from the full width, so the fill shrinks from the right.
    gui->DrawTexture({centre - hpBarWidth / 2, hpBarY, FillWidth(), static_cast<float>(hpBarHeight)}, hpBar);
    // Drawn last so that the name lies over the fill, using the full bar width whatever the
    // health.
    gui->Label({centre - hpBarWidth / 2, hpBarY, hpBarWidth, static_cast<float>(hpBarHeight)}, enemyName, &textStyle);
}

}  // namespace game
