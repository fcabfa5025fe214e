#pragma once
// WindowSound: the clip every pausing window plays as it opens and as it closes (PauseForWindow,
// ResumeFromWindow), one per world; none set means silence.

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Subsystem.h"

namespace engine {
class World;
}

namespace game {

class WindowSound : public engine::Subsystem {
public:
    engine::Asset<engine::AudioClip> clip;
    float volume = 1.0f;

    static WindowSound& Of(engine::World& world);

    /// Plays the clip once, if the world has one set and a sound device.
    static void Play(engine::World& world);
};

}  // namespace game
