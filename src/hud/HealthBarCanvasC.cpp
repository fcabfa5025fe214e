/*
 * Copies the player's status to canvas images and texts in every Update. Start looks for the
 * player once, and Update treats a missing player as the end of the HUD. The bars go through
 * BarFraction, the texts through Show, and null references are passed over.
 */
#include "hud/HealthBarCanvasC.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/BarFill.h"
#include "status/StatusC.h"

namespace game {
namespace {

constexpr float kBarsPerSecond = 1.0f;

// At 0.02 seconds a frame the fill moves by at most 0.02, so a drop from 1.0 to 0.5 takes about 25
// frames, or half a second.
void Glide(engine::ui::Image* bar, float target, float realDeltaTime) {
    if (bar) bar->fillAmount = engine::MoveTowards(bar->fillAmount, target, kBarsPerSecond * realDeltaTime);
}

// Assigns only on a difference, so a text that still holds the right value is not written to.
void Show(engine::ui::Text* text, std::string value) {
    if (text && text->text != value) text->text = std::move(value);
}

}  // namespace

void HealthBarCanvasC::Describe(engine::TypeBuilder<HealthBarCanvasC>& t) {
    using C = HealthBarCanvasC;
    t.Field("hpBar", &C::hpBar)
        .Field("mpBar", &C::mpBar)
        .Field("expBar", &C::expBar)
        .Field("hpText", &C::hpText)
        .Field("mpText", &C::mpText)
        .Field("lvText", &C::lvText)
        .Field("player", &C::player);
}

void HealthBarCanvasC::Start() {
    world().DontDestroyOnLoad(gameObject());
    if (!player) player = world().FindWithTag("Player");
}

void HealthBarCanvasC::Update() {
    const auto* status = player ? player->GetComponent<StatusC>() : nullptr;
    // There is no second search here: if Start found no player, the first Update already removes
    // the HUD.
    if (!player) {
        world().Destroy(&gameObject());
        return;
    }
    // A player without a status keeps the HUD alive, with the last values left standing.
    if (!status) return;
    const float dt = world().time().unscaledDeltaTime;
    Glide(hpBar.get(), BarFraction(status->health, status->totalMaxHealth), dt);
    Glide(mpBar.get(), BarFraction(status->mana, status->totalMaxMana), dt);
    if (expBar) expBar->fillAmount = BarFraction(status->exp, status->maxExp);
    Show(lvText.get(), std::to_string(status->level));
    Show(hpText.get(), std::to_string(status->health) + "/" + std::to_string(status->totalMaxHealth));
    Show(mpText.get(), std::to_string(status->mana) + "/" + std::to_string(status->totalMaxMana));
}

}  // namespace game
