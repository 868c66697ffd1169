/*
 * Checks that mixer settings in decibels turn into linear gains and reach the sounds being played.
 * A group's gain is its own times Master's, and a source multiplies that by its own volume. The
 * first tests use a mixer alone; the routing test plays sources through a null device and reads
 * the gains from its records, with no frames run in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "runtime/audio/AudioMixer.h"
#include "runtime/core/LogCapture.h"
#include "tests/runtime/audio/AudioTestSupport.h"

namespace {

using namespace Runtime;
using AudioTest::AudioFixture;
using AudioTest::Tone;

TEST(AudioMixerTest, DecibelsBecomeLinearGainsWithSilenceAtMinusEighty) {
    struct Case {
        float decibels;
        float stored;  // as GetFloat reads it back
        float gain;
    };
    // The gain is 10^(dB / 20), so -6 gives 0.501187. Settings are held to -80 through 20: 40 is
    // stored as 20 and gives 10. At -80 the formula would give 0.0001, but the gain is exactly 0,
    // while -79.9 still gives a faint one.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},       {-6.0f, -6.0f, 0.501187f}, {-20.0f, -20.0f, 0.1f},
        {-79.9f, -79.9f, 1.0116e-4f}, {-80.0f, -80.0f, 0.0f},  {-144.0f, -80.0f, 0.0f},
        {6.0f, 6.0f, 1.995262f},  {40.0f, 20.0f, 10.0f},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        EXPECT_TRUE(mixer.SetFloat("MasterVolume", c.decibels)) << c.decibels;
        EXPECT_EQ(mixer.GetFloat("MasterVolume"), std::optional<float>(c.stored)) << c.decibels;
        // The tolerance scales with the gain; the small constant keeps it above zero for the
        // silent rows.
        EXPECT_NEAR(mixer.GroupGain(AudioGroup::Master), c.gain, c.gain * 1e-4f + 1e-9f) << c.decibels;
    }
    EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0.5f), -6.0206f);
    // The logarithm of 0 has no finite value, so the floor is returned instead.
    EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
}

TEST(AudioMixerTest, GroupGainsAreProductsWithMaster) {
    AudioMixer mixer;
    int changes = 0;
    auto listening = mixer.OnChanged().Subscribe([&] { ++changes; });
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", -6.0f));
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -6.0f));
    ASSERT_TRUE(mixer.SetFloat("SFXVolume", 0.0f));  // unchanged: no event
    // Only the two settings that altered a value count; SFXVolume was already at 0.
    EXPECT_EQ(changes, 2);
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Music), 0.501187f * 0.501187f, 1e-5f);
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::SFX), 0.501187f, 1e-5f);

    ASSERT_TRUE(mixer.SetFloat("SFXVolume", -80.0f));
    EXPECT_EQ(mixer.GroupGain(AudioGroup::SFX), 0.0f);
    EXPECT_GT(mixer.GroupGain(AudioGroup::Music), 0.0f) << "silencing one group leaves the other";
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Music), 0.0f) << "Master silences everything under it";
}

TEST(AudioMixerTest, UnknownParametersAndNonNumbersAreLoggedAndRefused) {
    RuntimeTest::LogCapture log;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -12.0f));
    // Names must match exactly, case included: "SfxVolume" is refused although "SFXVolume" exists.
    for (const char* name : {"musicvolume", "Music", "", "SfxVolume"}) {
        log.Clear();
        EXPECT_FALSE(mixer.SetFloat(name, -3.0f)) << name;
        EXPECT_EQ(mixer.GetFloat(name), std::nullopt) << name;
        // One error comes from the set and one from the get; clearing the log in each round keeps
        // the count per name.
        ASSERT_EQ(log.ErrorCount(), 2) << name;
        EXPECT_TRUE(log.AnyErrorContains("\"" + std::string(name) + "\"")) << log.Dump();
    }
    log.Clear();
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    // Infinity is refused like not a number, not held to the upper limit as 40 is.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), std::optional<float>(-12.0f)) << "refused values change nothing";
    // The typed call throws on a bad number, where the call by name logs an error and returns
    // false.
    EXPECT_THROW(mixer.SetDecibels(AudioGroup::SFX, std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

using AudioRoutingTest = AudioFixture;

TEST_F(AudioRoutingTest, ASourcePlaysAtItsVolumeTimesItsGroupsAndFollowsTheMixerAtOnce) {
    auto& music = NewSource(AudioGroup::Music, "music");
    auto& sfx = NewSource(AudioGroup::SFX, "sfx");
    music.SetClip(Tone("Bed", 10.0));
    music.SetLoop(true);
    music.SetVolume(0.5f);
    sfx.SetClip(Tone("Tap", 10.0));
    // Set before Play, so the gains recorded at the start must already include the mixer: 0.5 *
    // 0.501187 * 0.501187 is about 0.126 for the music source.
    ASSERT_TRUE(audio.Mixer().SetFloat("MasterVolume", -6.0f));
    ASSERT_TRUE(audio.Mixer().SetFloat("MusicVolume", -6.0f));
    music.Play();
    sfx.Play();
    const auto plays = Records(NullAudioDevice::RecordKind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[0].gain, 0.5f * 0.501187f * 0.501187f, 1e-5f);
    EXPECT_EQ(plays[0].group, AudioGroup::Music);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_NEAR(plays[1].gain, 0.501187f, 1e-5f);

    // No frame in between: what the device plays changes with the setting.
    ASSERT_TRUE(audio.Mixer().SetFloat("MusicVolume", 0.0f));
    EXPECT_NEAR(GainOf("Bed"), 0.5f * 0.501187f, 1e-5f);
    EXPECT_NEAR(GainOf("Tap"), 0.501187f, 1e-5f);
    ASSERT_TRUE(audio.Mixer().SetFloat("MasterVolume", -80.0f));
    EXPECT_EQ(GainOf("Bed"), 0.0f);
    EXPECT_EQ(GainOf("Tap"), 0.0f);
    // Zero gain does not stop or pause a source, so raising Master again makes it audible without
    // another Play.
    EXPECT_TRUE(music.IsPlaying()) << "a silent group still runs";
    ASSERT_TRUE(audio.Mixer().SetFloat("MasterVolume", 0.0f));
    // Moving a playing source to another group changes its gain at once; with Music and Master
    // both at 0 dB and its own volume untouched, that is 1.
    sfx.SetGroup(AudioGroup::Music);
    EXPECT_NEAR(GainOf("Tap"), 1.0f, 1e-6f);
    EXPECT_NEAR(sfx.EffectiveGain(), 1.0f, 1e-6f);
}

}  // namespace
