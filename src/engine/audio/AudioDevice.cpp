/*
 * Keeps a list of voices beside SDL_mixer's channels, and the two can drift apart: a voice lasts
 * by the world clock, a channel by the mixer. Play starts a channel and records a voice under a
 * fresh id. Later calls that touch a channel first ask OwnsChannel whether it still belongs to
 * that voice. FrameBegin drops the voices that have run their length.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
// Frame times are sums of 1/60 steps; a clip of 0.5 s must not gain a frame from rounding.
constexpr float kTimeEpsilon = 1e-5f;

// Adding 0.5 rounds to the nearest step: 0.7 of 128 is 89.6, which becomes 90 rather than 89.
int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

AudioDevice::AudioDevice(World& world, Output output) : world_(world) {
    if (output == Output::Silent) {
        world_.log().Info("Audio: silent output");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        world_.log().Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sounds are silent");
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        world_.log().Warning(std::string("Audio: no sound device (") + Mix_GetError() + "); sounds are silent");
        // Undoes the SDL_InitSubSystem above, since the destructor returns early for a silent
        // device and would not.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kInitialChannels);
    silent_ = false;
    world_.log().Info(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
}

AudioDevice::~AudioDevice() {
    if (silent_) return;
    for (const Voice& v : voices_) {
        if (OwnsChannel(v)) Mix_HaltChannel(v.channel);
    }
    // Dropping the last reference to a clip runs Mix_FreeChunk, so the voices let go of theirs
    // before the mixer closes.
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::StartChannel(const AudioClip& clip, bool loop) {
    if (silent_ || !clip.chunk_) return -1;
    int channel = Mix_PlayChannel(-1, clip.chunk_.get(), loop ? -1 : 0);
    // Mix_AllocateChannels(-1) just reports the count. When all channels are busy the pool
    // doubles, 32 to 64 to 128 to 256, and the sound is tried once more.
    if (channel < 0 && Mix_AllocateChannels(-1) < kMaxChannels) {
        Mix_AllocateChannels(std::min(kMaxChannels, Mix_AllocateChannels(-1) * 2));
        channel = Mix_PlayChannel(-1, clip.chunk_.get(), loop ? -1 : 0);
    }
    // With every channel busy the voice still runs its time, unheard.
    return channel;
}

AudioDevice::VoiceId AudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) return kNoVoice;
    int channel = StartChannel(*clip, loop);
    VoiceId id = nextVoice_++;
    voices_.push_back({id, std::move(clip), channel, 0.0f, loop, volume});
    // A channel keeps the volume of its previous sound, so each new voice sets its own.
    if (channel >= 0) Mix_Volume(channel, MixerVolume(Mixed(voices_.back())));
    return id;
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId voice) const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

// The mixer reuses a channel once its sound has ended, possibly before this voice's time is up
// on the world clock; only the newest voice on a channel that still plays its clip owns it.
bool AudioDevice::OwnsChannel(const Voice& voice) const {
    if (voice.channel < 0 || !Mix_Playing(voice.channel)) return false;
    // Another chunk here means the channel was handed to a different clip.
    if (Mix_GetChunk(voice.channel) != voice.clip->chunk_.get()) return false;
    // The chunk test cannot tell two plays of one clip apart, but ids can: if voices 3 and 7 both
    // name channel 2, it belongs to 7, and stopping 3 must not cut 7 off.
    return std::none_of(voices_.begin(), voices_.end(),
                        [&voice](const Voice& other) { return other.channel == voice.channel && other.id > voice.id; });
}

void AudioDevice::Stop(VoiceId voice) {
    const Voice* v = Find(voice);
    if (!v) return;
    if (OwnsChannel(*v)) Mix_HaltChannel(v->channel);
    voices_.erase(voices_.begin() + (v - voices_.data()));
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    it->volume = volume;
    if (OwnsChannel(*it)) Mix_Volume(it->channel, MixerVolume(Mixed(*it)));
}

// With volume 0.5, master 0.5 and music 0.8, a looping voice gets 0.2, which MixerVolume turns
// into 26.
float AudioDevice::Mixed(const Voice& voice) const {
    return voice.volume * master_ * (voice.loop ? music_ : effects_);
}

void AudioDevice::SetMixVolumes(float master, float music, float effects) {
    master_ = std::clamp(master, 0.0f, 1.0f);
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
    for (const Voice& v : voices_)
        if (OwnsChannel(v)) Mix_Volume(v.channel, MixerVolume(Mixed(v)));
}

int AudioDevice::MixerVolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return -1;
    // Passing -1 reads the channel's volume without changing it. A voice with no channel of its
    // own reports what it would play at.
    return OwnsChannel(*v) ? Mix_Volume(v->channel, -1) : MixerVolume(Mixed(*v));
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void AudioDevice::FrameBegin() {
    const float dt = world_.time().unscaledDeltaTime;
    std::erase_if(voices_, [dt](Voice& v) {
        // Looping voices age too, but their elapsed time is never compared with the length.
        v.elapsed += dt;
        return !v.loop && v.elapsed + kTimeEpsilon >= v.clip->length();
    });
}

}  // namespace engine
