/*
 * Compares the number of held keys with the number last shown and acts only when they differ,
 * refreshing the text and announcing a gain.
 */
#include "hud/KeyCounterC.h"

#include <string>

#include "common/PopupText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/HeldKeys.h"

namespace game {

void KeyCounterC::Describe(engine::TypeBuilder<KeyCounterC>& t) {
    using C = KeyCounterC;
    t.Field("keyText", &C::keyText).Field("popup", &C::popup).Field("height", &C::height).Field("player", &C::player);
}

void KeyCounterC::Update() {
    const int held = HeldKeys::Of(world()).Count();
    if (held == shown_) return;
    if (!player) player = world().FindWithTag("Player");
    const std::string count = "Keys: " + std::to_string(held);
    // The first count is taken silently: -1 to 2 shows no popup, 2 to 3 does, and 3 to 1 changes
    // only the text.
    if (shown_ >= 0 && held > shown_ && popup && player) {
        const engine::Transform& at = player->transform();
        ShowPopup(world(), popup, at.position() + engine::vec3(0, height, 0), at.rotation(), "Key found!  " + count);
    }
    shown_ = held;
    if (keyText) keyText->text = held > 0 ? count : std::string();
}

}  // namespace game
