#pragma once
// LevelUpNoticeC: marks the player's level-ups. When the StatusC on the same object levels up,
// a popup (whose template may carry the level-up sound) rises over the character reading `text`
// and the new level, e.g. "Level Up!  Lv 3"; a gain that climbs several levels shows one.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "status/LevelUpListener.h"

namespace game {

class LevelUpNoticeC : public engine::Component, public LevelUpListener {
public:
    engine::Prefab popup;  // a popup template (PopupText)
    std::string text = "Level Up!";
    float height = 2.2f;  // above the character's feet

    void OnLevelUp(int level) override;

    static void Describe(engine::TypeBuilder<LevelUpNoticeC>& t);
};

}  // namespace game
