/*
 * Holds ids of device voices rather than sounds: one for the main clip and a list for one-shots.
 * Every call looks the device up again and passes the ids on, and an id whose voice has ended does
 * no harm because the device ignores it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/World.h"

namespace engine {

// The voice ids stay at their defaults; with copied ids, stopping the copy would silence the
// original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), playOnAwake(other.playOnAwake), loop(other.loop) {}

AudioDevice* AudioSource::device() const {
    return world().Get<AudioDevice>();
}

void AudioSource::Play() {
    AudioDevice* audio = device();
    if (!audio) return;
    // On the first Play this passes kNoVoice, which matches no voice because ids start at 1.
    audio->Stop(voice_);
    voice_ = audio->Play(clip.shared(), volume, loop);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    AudioDevice* audio = device();
    if (!audio || !oneShot) return;
    // Forgets finished one-shots first, so the list does not grow with every sound played.
    std::erase_if(oneShots_, [audio](AudioDevice::VoiceId v) { return !audio->IsPlaying(v); });
    // The volume is fixed here: 0.5 with a scale of 0.5 starts at 0.25, and SetVolume later
    // reaches just the main voice.
    oneShots_.push_back(audio->Play(oneShot.shared(), volume * volumeScale, false));
}

void AudioSource::Stop() {
    AudioDevice* audio = device();
    if (!audio) return;
    audio->Stop(voice_);
    voice_ = AudioDevice::kNoVoice;
    for (AudioDevice::VoiceId v : oneShots_) audio->Stop(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    AudioDevice* audio = device();
    return audio && audio->IsPlaying(voice_);
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    if (AudioDevice* audio = device()) audio->SetVolume(voice_, volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("SetVolume", &AudioSource::SetVolume);
}

}  // namespace engine
