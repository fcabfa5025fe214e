/*
 * Reads the whole file into memory, then takes one of two routes: SDL_mixer decodes it into a
 * playable chunk, or plain SDL decodes it just to measure it. Both routes get their length from
 * the decoded bytes.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/ContentFile.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Whole frames over the rate: 88200 bytes of 16-bit stereo at 44100 Hz are 22050 frames of 4
// bytes, so 0.5 s. A zero frame size or rate gives 0 instead of a division by zero.
float SecondsOf(Uint32 bytes, int frequency, Uint16 format, int channels) {
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (frameBytes <= 0 || frequency <= 0) return 0.0f;
    return static_cast<float>(bytes / frameBytes) / static_cast<float>(frequency);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::filesystem::path& file, World& world, std::string& error) {
    return Load(file, world.Get<AudioDevice>(), error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const AudioDevice* device,
                                           std::string& error) {
    const std::string path = file.string();
    std::string data;
    if (!ReadContentFile(file, data, error)) return nullptr;
    if (device && !device->silent()) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
        if (!chunk) {
            error = path + ": not a sound file (" + Mix_GetError() + ")";
            return nullptr;
        }
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // Loading converted the samples to the mixer's output format, so the chunk's bytes must be
        // measured by that format, not by the file's.
        Mix_QuerySpec(&frequency, &format, &channels);
        float length = SecondsOf(chunk->alen, frequency, format, channels);
        return std::shared_ptr<AudioClip>(new AudioClip(length, std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk)));
    }
    SDL_AudioSpec wav;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, &wav, &samples, &bytes)) {
        error = path + ": not a sound file (" + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_FreeWAV(samples);
    // These samples were not converted, so the file's own format applies.
    float length = SecondsOf(bytes, wav.freq, wav.format, wav.channels);
    return std::shared_ptr<AudioClip>(new AudioClip(length, nullptr));
}

}  // namespace engine
