/*
 * Answers a level-up call by spawning a popup above the character; without a template it does
 * nothing.
 */
#include "hud/LevelUpNoticeC.h"

#include <string>

#include "common/PopupText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void LevelUpNoticeC::Describe(engine::TypeBuilder<LevelUpNoticeC>& t) {
    using C = LevelUpNoticeC;
    t.Field("popup", &C::popup).Field("text", &C::text).Field("height", &C::height);
}

void LevelUpNoticeC::OnLevelUp(int level) {
    if (!popup) return;
    const engine::Transform& at = transform();
    // The two spaces belong to the joined text: "Level Up!" and 3 give "Level Up!  Lv 3".
    ShowPopup(world(), popup, at.position() + engine::vec3(0, height, 0), at.rotation(),
              text + "  Lv " + std::to_string(level));
}

}  // namespace game
