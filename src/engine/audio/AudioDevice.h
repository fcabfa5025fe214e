#pragma once

// The sound output of a world: plays clips on SDL_mixer channels.
//
// When no sound device opens (no sound card, SDL_AUDIODRIVER naming a missing driver) or the
// world asks for silence, the device runs silent: everything works and takes as long as it
// would, nothing is heard. Either way one log line says which output is in use.
//
// A voice is one playback of a clip. Whether it is still playing follows the world's unscaled
// clock (not the mixer's own progress), so it is exact under scripted frame times and does not
// stop while the game is paused; a looping voice plays until stopped.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class AudioClip;
class World;

class AudioDevice : public Subsystem {
public:
    enum class Output { System, Silent };
    using VoiceId = std::uint32_t;
    static constexpr VoiceId kNoVoice = 0;

    explicit AudioDevice(World& world, Output output = Output::System);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool silent() const { return silent_; }

    /// Starts a voice of `clip` at `volume` (0..1). A null clip gives kNoVoice.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    /// Stops a voice; unknown or finished voices are ignored.
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    bool IsPlaying(VoiceId voice) const;
    /// The player's volumes (0..1): `master` over everything, `music` over looping voices (the
    /// background tracks), `effects` over the rest. They apply at once to voices playing.
    void SetMixVolumes(float master, float music, float effects);
    float masterVolume() const { return master_; }
    float musicVolume() const { return music_; }
    float effectsVolume() const { return effects_; }
    /// The mixer volume (0..128) a voice plays at, after the player's volumes; -1 for a voice
    /// that is not playing. Reads the mixer's own channel volume when there is one.
    int MixerVolumeOf(VoiceId voice) const;

    /// Voices still playing.
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    /// Ages the voices by the frame's unscaled time and retires those that have ended.
    void FrameBegin() override;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;  // kept alive while the mixer may read it
        int channel;                            // -1: not on a mixer channel
        float elapsed;
        bool loop;
        float volume;  // as the player of the clip asked, before the mix volumes
    };

    float Mixed(const Voice& voice) const;

    const Voice* Find(VoiceId voice) const;
    int StartChannel(const AudioClip& clip, bool loop);
    bool OwnsChannel(const Voice& voice) const;

    World& world_;
    bool silent_ = true;
    VoiceId nextVoice_ = 1;
    std::vector<Voice> voices_;
    float master_ = 1, music_ = 1, effects_ = 1;
};

}  // namespace engine
