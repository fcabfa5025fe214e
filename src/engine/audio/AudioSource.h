#pragma once

// AudioSource: plays sound clips for its object through the world's AudioDevice.
//
// - Play starts `clip` from the beginning (stopping what Play started before); PlayOneShot plays
//   another clip over it, and several one-shots may overlap. isPlaying is about the clip started
//   by Play only.
// - Stop, disabling the component and deactivating or destroying the object stop every sound
//   of this source.
// - With `playOnAwake` the clip starts whenever the source becomes enabled and active.
// - `volume` applies from the next Play; SetVolume also changes the sound that is playing.
// - In a world without an AudioDevice nothing plays and isPlaying stays false.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    Asset<AudioClip> clip;
    float volume = 1.0f;
    bool playOnAwake = true;
    bool loop = false;

    AudioSource() = default;
    // A copy (a spawned template) gets the settings, not the sounds the original is playing.
    AudioSource(const AudioSource& other);

    void Play();
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;
    void SetVolume(float newVolume);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    AudioDevice* device() const;

    AudioDevice::VoiceId voice_ = AudioDevice::kNoVoice;
    std::vector<AudioDevice::VoiceId> oneShots_;
};

}  // namespace engine
