/*
 * Runs the audio system on the real SDL_mixer device, using SDL's dummy driver so that no sound
 * card is needed, and then with a driver that does not exist. The driver is chosen through an
 * environment variable, which has to be set before the device is opened. As the SDL device keeps
 * no records, the first test asks the sources and SDL_mixer's channels for their state; the second
 * falls back to the null device and its records.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <SDL2/SDL_mixer.h>

#include "runtime/audio/SdlAudioDevice.h"
#include "runtime/core/LogCapture.h"
#include "tests/runtime/audio/AudioTestSupport.h"

namespace {

using namespace Runtime;
using AudioTest::AudioFixture;
using AudioTest::Tone;

// Sets SDL_AUDIODRIVER for the test and puts back what was there.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // The old value is copied into a string at once, because the pointer from getenv may
        // become invalid when setenv changes the variable.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _saved = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        if (_saved) {
            ::setenv("SDL_AUDIODRIVER", _saved->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    // Empty when the variable was not set at all, which the destructor must tell apart from a
    // variable set to an empty text: the first is unset again, the second restored.
    std::optional<std::string> _saved;
};

using SdlAudioDeviceTest = AudioFixture;

TEST_F(SdlAudioDeviceTest, TheDummyDriverOpensAndEverythingPlaysOnIt) {
    AudioDriverScope driver("dummy");
    RuntimeTest::LogCapture log;
    ASSERT_TRUE(audio.OpenSdlDevice()) << log.Dump();
    EXPECT_FALSE(audio.IsSilent());
    // The fixture's Device and Records dereference this pointer, so they must not be used while
    // the SDL device is in place.
    EXPECT_EQ(audio.RecordingDevice(), nullptr);
    EXPECT_EQ(audio.Device().Name(), "SDL (dummy)");

    std::string why;
    EXPECT_EQ(SdlAudioDevice::Open(why), nullptr) << "one output at a time";
    EXPECT_NE(why.find("already open"), std::string::npos) << why;

    auto& music = NewSource(AudioGroup::Music, "music");
    music.SetClip(Tone("Bed", 2.0));
    music.SetLoop(true);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    auto& effects = NewSource(AudioGroup::SFX, "effects");
    // Stereo at 44.1 kHz and mono at 22.05 kHz both convert to the card's format.
    const auto stereo = std::make_shared<const AudioClip>("Stereo", 44100, 2, std::vector<std::int16_t>(44100, 0));
    effects.PlayOneShot(stereo);
    // More one-shots than channels: the oldest give way, the music keeps its own channels.
    for (int i = 0; i < 40; ++i) effects.PlayOneShot(Tone("Tick", 1.0), 0.5f);
    // 41 one-shots were asked for, each far longer than the time that passes here, so only the
    // channel limit can bring the number down.
    EXPECT_LE(effects.ActiveOneShots(), SdlAudioDevice::DefaultChannels - SdlAudioDevice::MusicChannels);
    EXPECT_GT(effects.ActiveOneShots(), 0);
    EXPECT_TRUE(music.IsPlaying());

    // The music has the first music channel; its level there is the effective gain, step by step.
    for (int step = 10; step >= 0; --step) {
        music.SetVolume(step / 10.0f);
        // A volume of -1 asks SDL_mixer for the level without changing it. Adding 5 before
        // dividing by 10 rounds to the nearest step: with a maximum of 128, step 7 gives 901 / 10
        // = 90 for 89.6.
        EXPECT_EQ(Mix_Volume(0, -1), (step * MIX_MAX_VOLUME + 5) / 10) << step;
        loop.RunFrame();
    }
    music.SetVolume(0.5f);
    ASSERT_TRUE(audio.Mixer().SetFloat("MasterVolume", -6.0f));
    // -6 dB is a factor of about 0.501, so the level is 0.5 * 0.501 * 128 = 32.1, rounded to 32.
    EXPECT_EQ(Mix_Volume(0, -1), 32);

    loop.RequestApplicationPause(true);
    EXPECT_EQ(Mix_Paused(0), 1);
    // Channels count from 0 and the music's come first, so this index is the first one used for
    // effects.
    EXPECT_EQ(Mix_Paused(SdlAudioDevice::MusicChannels), 1);
    // The source is paused while the application's pause is still on, so the resume that follows
    // must remember it and leave channel 0 held.
    music.Pause();
    loop.RequestApplicationPause(false);
    EXPECT_EQ(Mix_Paused(0), 1) << "paused by the game, it stays paused";
    EXPECT_TRUE(music.IsPaused());
    EXPECT_FALSE(music.IsPlaying());
    music.UnPause();
    EXPECT_EQ(Mix_Paused(0), 0);
    EXPECT_TRUE(music.IsPlaying());
    audio.SetSystemMuted(true);
    audio.SetSystemMuted(false);
    effects.Stop();
    EXPECT_EQ(effects.ActiveOneShots(), 0);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

    // Back to the null device, and the card can be opened again.
    audio.SetDevice(nullptr);
    // Only one SDL output can be open at a time, so the second opening succeeds only if dropping
    // the device has closed the first.
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_TRUE(audio.OpenSdlDevice()) << log.Dump();
}

TEST_F(SdlAudioDeviceTest, WithoutASoundCardTheGameGoesOnSilentlyOnTheNullDevice) {
    AudioDriverScope driver("no-such-driver");
    RuntimeTest::LogCapture log;
    EXPECT_FALSE(audio.OpenSdlDevice());
    EXPECT_TRUE(log.Contains("'no-such-driver'")) << log.Dump();
    EXPECT_EQ(log.ErrorCount(), 0) << "a warning, not an error: " << log.Dump();
    // A failed opening leaves the null device in use. The check is fatal because Device, used
    // further down, dereferences this pointer.
    ASSERT_NE(audio.RecordingDevice(), nullptr);

    auto& source = NewSource();
    source.SetClip(Tone("Chime", 0.5));
    source.Play();
    loop.RunFrames(3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Device().Records(NullAudioDevice::RecordKind::Play).size(), 1u);
}

}  // namespace
