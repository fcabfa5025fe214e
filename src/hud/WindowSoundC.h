#pragma once
// WindowSoundC: names the sound that every pausing window (inventory, skills, status, quest log,
// shop, crafting, save menu, settings) plays as it opens and closes. It sits on an object that
// lasts the whole game (the player's HUD) and hands the clip to the world when it wakes.

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/scene/Component.h"

namespace game {

class WindowSoundC : public engine::Component {
public:
    engine::Asset<engine::AudioClip> clip;
    float volume = 1.0f;

    void Awake() override;

    static void Describe(engine::TypeBuilder<WindowSoundC>& t);
};

}  // namespace game
