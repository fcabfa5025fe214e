/*
 * Tests clips, sources and the audio device by stepping a World at 60 frames a second, so lengths
 * are counted in frames. AudioContent writes small WAV files, AudioWorld puts a world and a device
 * over them, and the AudioPlayback tests run once with system output and once silent. Tests
 * compare isPlaying on a source with voiceCount on the device. The remaining tests cover loading
 * and worlds without sound output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

// Writes a mono 16-bit PCM WAV file of `seconds` of a quiet square wave.
void WriteWav(const fs::path& file, float seconds, int rate = 22050) {
    // For 0.5 s at 22050 Hz this is 11025 samples, so 22050 bytes of data.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Values go out in the host's byte order; WAV fields are little-endian, so this relies on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The sign flips every 50 samples, a 100-sample period or about 220 Hz at the default rate.
    // 0x0400 and 0xfc00 are +1024 and -1024 in 16 bits.
    for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x0400 : 0xfc00);
}

// A content folder with sounds/Beep.wav (0.5 s) and sounds/Hum.wav (2 s).
struct AudioContent {
    // One folder per process: CTest runs the tests of this file side by side.
    fs::path dir = fs::path(::testing::TempDir()) / ("arpg-audio-content-" + std::to_string(getpid()));
    AudioContent() {
        fs::create_directories(dir / "sounds");
        WriteWav(dir / "sounds" / "Beep.wav", 0.5f);
        WriteWav(dir / "sounds" / "Hum.wav", 2.0f);
        std::ofstream(dir / "sounds" / "Broken.wav") << "not a sound";
    }
    ~AudioContent() { fs::remove_all(dir); }
};

// The content is declared before the world, so the files exist when the world is built and are
// deleted only after it is gone.
struct AudioWorld {
    AudioContent content;
    World world{WorldOptions{.contentDir = content.dir}};
    AudioDevice& audio;

    explicit AudioWorld(AudioDevice::Output output) : audio(world.AddSubsystem<AudioDevice>(world, output)) {
        world.registry().Register<AudioSource>();
    }

    Asset<AudioClip> Clip(const std::string& name) {
        std::string error;
        auto clip = world.assets().Load<AudioClip>(name, error);
        EXPECT_TRUE(clip) << error;
        return Asset<AudioClip>(clip, name);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // An inactive object with a source for `clip`, so the test sets fields before it wakes.
    AudioSource& Source(const std::string& clipName, bool playOnAwake = false) {
        GameObject& o = world.CreateObject("Speaker");
        o.SetActive(false);
        auto& source = o.AddComponent<AudioSource>();
        source.clip = Clip(clipName);
        source.playOnAwake = playOnAwake;
        o.SetActive(true);
        return source;
    }
};

// Every behaviour holds for a real mixer (the dummy driver in tests) and for silent output.
class AudioPlayback : public ::testing::TestWithParam<AudioDevice::Output> {
protected:
    AudioWorld w{GetParam()};
};

TEST_P(AudioPlayback, AClipPlaysForItsLengthInWorldFrames) {
    AudioSource& source = w.Source("Beep");
    source.Play();
    int playingFrames = 0;
    for (int i = 0; i < 60; ++i) {
        // Counted before each step: the clip lasts 0.5 s x 60 = 30 frames, so i = 0 to 29 count
        // and the rest do not.
        playingFrames += source.isPlaying();
        w.Frames(1);
    }
    EXPECT_EQ(playingFrames, 30);
    EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioPlayback, KeepsPlayingWhileTheGameIsPaused) {
    AudioSource& source = w.Source("Beep");
    // A zero time scale stops game time, yet the clip still ends after exactly 30 frames, so
    // playback must run on unscaled time.
    w.world.time().timeScale = 0;
    source.Play();
    w.Frames(29);
    EXPECT_TRUE(source.isPlaying());
    w.Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioPlayback, ALoopPlaysUntilStopped) {
    AudioSource& source = w.Source("Beep");
    source.loop = true;
    source.Play();
    // Five seconds, ten times the length of the clip.
    w.Frames(300);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(w.audio.voiceCount(), 0);
}

TEST_P(AudioPlayback, PlayRestartsTheClipAndOneShotsOverlapWithoutCountingAsPlaying) {
    AudioSource& source = w.Source("Hum");
    Asset<AudioClip> beep = w.Clip("Beep");
    source.PlayOneShot(beep);
    source.PlayOneShot(beep, 0.5f);
    // isPlaying follows only the playback begun by Play, while voiceCount includes the one-shots.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(w.audio.voiceCount(), 2);

    source.Play();
    // One second outlasts both 0.5 s beeps and leaves Hum halfway. After the restart it needs its
    // full 120 frames again; without one it would end after 60.
    w.Frames(60);
    source.Play();  // restart: the first playback is replaced
    EXPECT_EQ(w.audio.voiceCount(), 1);
    w.Frames(119);
    EXPECT_TRUE(source.isPlaying());
    w.Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioPlayback, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    AudioSource& source = w.Source("Hum", /*playOnAwake=*/true);
    EXPECT_TRUE(source.isPlaying());
    // The extra one-shot shows that deactivation ends those voices too, not just the main
    // playback.
    source.PlayOneShot(w.Clip("Beep"));
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(w.audio.voiceCount(), 0);
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_P(AudioPlayback, DestroyingTheObjectStopsItsSounds) {
    AudioSource& source = w.Source("Hum");
    source.Play();
    w.world.Destroy(&source.gameObject());
    w.Frames(1);
    EXPECT_EQ(w.audio.voiceCount(), 0);
}

TEST_P(AudioPlayback, ASceneSourceLoadsItsClipByNameAndPlaysOnAwake) {
    const fs::path scene = w.content.dir / "Speaker.json";
    // playOnAwake is left out here, so the last check also relies on its default being on.
    std::ofstream(scene) << R"({ "objects": [ { "name": "Radio", "components": [
        { "type": "AudioSource", "clip": { "asset": "Hum" }, "volume": 0.25, "loop": true } ] } ] })";
    LoadResult loaded = w.world.LoadSceneNow(scene.string());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    auto* source = w.world.Find("Radio")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->clip->length(), 2.0f);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
    EXPECT_TRUE(source->isPlaying());
}

// GoogleTest applies this to every TEST_P of the suite, including the one defined below it.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioPlayback,
                         ::testing::Values(AudioDevice::Output::System, AudioDevice::Output::Silent),
                         [](const auto& test) {
                             return test.param == AudioDevice::Output::System ? "Mixer" : "Silent";
                         });

TEST_P(AudioPlayback, ThePlayersVolumesReachTheMixerAtOnce) {
    const auto music = w.audio.Play(w.Clip("Hum").shared(), 0.5f, true);
    const auto effect = w.audio.Play(w.Clip("Beep").shared(), 1.0f, false);
    // This is 0.5 of 128, as the mix volumes start at 1. The first mix volume scales both sounds,
    // the second the one played with true, the third the other.
    EXPECT_EQ(w.audio.MixerVolumeOf(music), 64);
    w.audio.SetMixVolumes(0.5f, 0.5f, 0.25f);
    EXPECT_EQ(w.audio.MixerVolumeOf(music), 16);   // 0.5 of 0.5 of 0.5 of 128
    EXPECT_EQ(w.audio.MixerVolumeOf(effect), 16);  // 1 of 0.5 of 0.25 of 128
    w.audio.SetVolume(music, 1.0f);
    EXPECT_EQ(w.audio.MixerVolumeOf(music), 32);
    // The values become 1, 0 and 1, so the music ends at 1 x 1 x 0.
    w.audio.SetMixVolumes(2.0f, -1.0f, 1.0f);  // clamped to 0..1
    EXPECT_EQ(w.audio.MixerVolumeOf(music), 0);
}

TEST(AudioClipLoading, ReadsTheLengthWithOrWithoutADevice) {
    AudioContent content;
    World world;
    AudioDevice mixer(world, AudioDevice::Output::System);
    AudioDevice silent(world, AudioDevice::Output::Silent);
    std::string error;
    auto heard = AudioClip::Load(content.dir / "sounds" / "Hum.wav", &mixer, error);
    auto unheard = AudioClip::Load(content.dir / "sounds" / "Hum.wav", &silent, error);
    ASSERT_TRUE(heard && unheard) << error;
    EXPECT_FLOAT_EQ(heard->length(), 2.0f);
    EXPECT_FLOAT_EQ(unheard->length(), 2.0f);
    // Compared with the device rather than with true, so the test also holds where no sound device
    // opens.
    EXPECT_EQ(heard->audible(), !mixer.silent());
    EXPECT_FALSE(unheard->audible());
}

TEST(AudioClipLoading, AFileThatIsNotASoundIsAnErrorNamingTheFile) {
    AudioWorld w(AudioDevice::Output::Silent);
    std::string error;
    EXPECT_FALSE(w.world.assets().Load<AudioClip>("Broken", error));
    EXPECT_NE(error.find("Broken.wav: not a sound file"), std::string::npos) << error;
    EXPECT_FALSE(w.world.assets().Load<AudioClip>("Missing", error));
    EXPECT_NE(error.find("no sounds asset \"Missing\""), std::string::npos) << error;
}

TEST(AudioDeviceOutput, FallsBackToSilenceWhenNoSoundDeviceOpens) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv; afterwards previous only tells
    // whether the variable existed.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    World world;
    {
        // The scope ends the device before the variable is put back, while the world stays so that
        // its log can be read.
        AudioDevice audio(world, AudioDevice::Output::System);
        EXPECT_TRUE(audio.silent());
    }
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_TRUE(world.log().Contains("Audio: no sound device"));
}

TEST(AudioDeviceOutput, ASourceInAWorldWithoutAudioIsQuiet) {
    World world;
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine
