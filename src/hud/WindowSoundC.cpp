/*
 * Copies its clip and volume into the world's shared WindowSound on waking; later changes to the
 * fields are not passed on.
 */
#include "hud/WindowSoundC.h"

#include "common/WindowSound.h"
#include "engine/scene/World.h"

namespace game {

void WindowSoundC::Describe(engine::TypeBuilder<WindowSoundC>& t) {
    t.Field("clip", &WindowSoundC::clip).Field("volume", &WindowSoundC::volume);
}

void WindowSoundC::Awake() {
    WindowSound& sound = WindowSound::Of(world());
    sound.clip = clip;
    sound.volume = volume;
}

}  // namespace game
