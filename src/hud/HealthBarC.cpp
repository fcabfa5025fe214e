/*
 * Draws the player's bars and numbers straight from the status in each GUI pass, so a change shows
 * in the next pass without any notification. Awake looks for the player and fixes the width of the
 * texts; OnGUI repeats the search while there is no player and draws nothing until a status is
 * found.
 */
#include "hud/HealthBarC.h"

#include <string>

#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/BarFill.h"
#include "status/StatusC.h"

namespace game {

void HealthBarC::Describe(engine::TypeBuilder<HealthBarC>& t) {
    using C = HealthBarC;
    t.Field("maxHpBar", &C::maxHpBar)
        .Field("hpBar", &C::hpBar)
        .Field("mpBar", &C::mpBar)
        .Field("expBar", &C::expBar)
        .Field("maxHpBarPosition", &C::maxHpBarPosition)
        .Field("hpBarPosition", &C::hpBarPosition)
        .Field("mpBarPosition", &C::mpBarPosition)
        .Field("expBarPosition", &C::expBarPosition)
        .Field("levelPosition", &C::levelPosition)
        .Field("maxHpBarWidth", &C::maxHpBarWidth)
        .Field("maxHpBarHeigh", &C::maxHpBarHeigh)
        .Field("barHeight", &C::barHeight)
        .Field("expBarHeight", &C::expBarHeight)
        .Field("textStyle", &C::textStyle)
        .Field("hpTextStyle", &C::hpTextStyle)
        .Field("barMultiply", &C::barMultiply)
        .Field("player", &C::player)
        .Field("hptext", &C::hptext);
}

void HealthBarC::Awake() {
    if (!player) player = world().FindWithTag("Player");
    // Computed once, here: changing barMultiply later alters the bars but not the width given to
    // the texts. It also overwrites a value of hptext set through its field.
    hptext = barMultiply * 100;
}

void HealthBarC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    if (!player) player = world().FindWithTag("Player");  // a player spawned after the HUD woke
    const auto* status = player ? player->GetComponent<StatusC>() : nullptr;
    if (!gui || !status) return;
    // Health 50 of 200 is a fraction of 0.25, which at a barMultiply of 1.6 gives 40 pixels.
    // BarFraction clamps, so a value above its maximum cannot push the bar past its full width.
    const auto width = [&](int value, int maximum) { return barMultiply * BarFraction(value, maximum) * 100; };
    const float bar = static_cast<float>(barHeight);
    // The frame goes first because later draws land on top; drawn after the bars it would cover
    // them.
    gui->DrawTexture(
        {maxHpBarPosition.x, maxHpBarPosition.y, static_cast<float>(maxHpBarWidth), static_cast<float>(maxHpBarHeigh)},
        maxHpBar);
    gui->DrawTexture({hpBarPosition.x, hpBarPosition.y, width(status->health, status->totalMaxHealth), bar}, hpBar);
    gui->DrawTexture({mpBarPosition.x, mpBarPosition.y, width(status->mana, status->totalMaxMana), bar}, mpBar);
    gui->DrawTexture(
        {expBarPosition.x, expBarPosition.y, width(status->exp, status->maxExp), static_cast<float>(expBarHeight)},
        expBar);
    gui->Label({levelPosition.x, levelPosition.y, 50, 50}, std::to_string(status->level), &textStyle);
    // The text gets the full width hptext, not the filled width of the bar, so its rectangle stays
    // put as health drops.
    gui->Label({hpBarPosition.x, hpBarPosition.y, hptext, bar},
               std::to_string(status->health) + "/" + std::to_string(status->totalMaxHealth), &hpTextStyle);
    gui->Label({mpBarPosition.x, mpBarPosition.y, hptext, bar},
               std::to_string(status->mana) + "/" + std::to_string(status->totalMaxMana), &hpTextStyle);
}

}  // namespace game
