#pragma once

// A sound clip: a WAV file under content/sounds/, named in content as { "asset": "<name>" }.

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioDevice;
class World;

class AudioClip {
public:
    static constexpr const char* kAssetFolder = "sounds";
    static constexpr const char* kAssetExtension = ".wav";

    /// Reads a clip for the world's AudioDevice (a world without one gets a silent clip).
    static std::shared_ptr<AudioClip> LoadAsset(const std::filesystem::path& file, World& world, std::string& error);
    /// Reads a WAV file. With an open (not silent) device the samples are prepared for its
    /// mixer; otherwise only the length is kept, so silent playback still takes as long.
    /// Null with `error` naming the file when it cannot be read as a sound.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const AudioDevice* device,
                                           std::string& error);

    /// Duration in seconds.
    float length() const { return length_; }
    /// Whether the clip can be heard (false for clips read for a silent device).
    bool audible() const { return chunk_ != nullptr; }

private:
    friend class AudioDevice;
    AudioClip(float length, std::shared_ptr<Mix_Chunk> chunk) : length_(length), chunk_(std::move(chunk)) {}

    float length_;
    std::shared_ptr<Mix_Chunk> chunk_;
};

}  // namespace engine
