/*
 * Keeps one WindowSound per world and plays its clip on the world's audio device.
 */
#include "common/WindowSound.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/World.h"

namespace game {

WindowSound& WindowSound::Of(engine::World& world) {
    if (auto* sound = world.Get<WindowSound>()) return *sound;
    return world.AddSubsystem<WindowSound>();
}

void WindowSound::Play(engine::World& world) {
    // Get is used here and not Of, so playing never adds the subsystem.
    const auto* sound = world.Get<WindowSound>();
    auto* device = world.Get<engine::AudioDevice>();
    if (sound && sound->clip && device) device->Play(sound->clip.shared(), sound->volume, false);
}

}  // namespace game
