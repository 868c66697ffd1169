/*
 * Drives AudioSource through a frame loop and checks what reached the null audio device, which
 * keeps a history of play, stop, pause and end records and a list of active voices. The tests set
 * up sources, run a counted number of frames, and compare records, voices and gains with what
 * those frames should produce. Frames last 1/60 s, so a clip's length becomes an exact frame
 * count, such as 0.1 s into 6 frames. The clip loading tests go through the audio system's loader
 * instead, with WAV files written into a temporary streaming folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/LogCapture.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/TempFolder.h"
#include "tests/runtime/audio/AudioTestSupport.h"

namespace {

using namespace Runtime;
using namespace std::chrono_literals;
using AudioTest::AudioFixture;
using AudioTest::Tone;
using Kind = NullAudioDevice::RecordKind;

using AudioSourceTest = AudioFixture;

// Both clips last the same 0.25 s, so the loop flag alone decides which of the two voices ends.
TEST_F(AudioSourceTest, PlayRecordsTheFrameAndTimeAndAClipEndsAfterItsLengthUnlessLooped) {
    auto& once = NewSource();
    auto& looped = NewSource(AudioGroup::Music);
    once.SetClip(Tone("Chime", 0.25));
    looped.SetClip(Tone("Bed", 0.25));
    looped.SetLoop(true);
    loop.RunFrames(3);
    once.Play();
    looped.Play();
    const auto plays = Records(Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Chime");
    EXPECT_EQ(plays[0].at.frame, 3);
    EXPECT_DOUBLE_EQ(plays[0].at.seconds, loop.GetTime().UnscaledTime());
    EXPECT_EQ(plays[0].gain, 1.0f);
    EXPECT_FALSE(plays[0].loop);

    // 0.25 s is 15 frames of 1/60 s.
    loop.RunFrames(14);
    EXPECT_TRUE(once.IsPlaying());
    loop.RunFrames(1);
    EXPECT_FALSE(once.IsPlaying());
    const auto ends = Records(Kind::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].clip, "Chime");
    // The clip started at frame 3 and lasts 15 frames, so it ends at 3 + 15 = 18: the 14 frames
    // run first reach frame 17, where it still plays, and one more ends it.
    EXPECT_EQ(ends[0].at.frame, 18);
    loop.RunFrames(60);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_EQ(Records(Kind::End).size(), 1u);

    // Playing again starts the clip over: the old voice is stopped, not left running.
    looped.Play();
    EXPECT_EQ(Records(Kind::Stop).size(), 1u);
    // Chime has already ended, so the one voice left is the restarted Bed. A second voice here
    // would mean that Play had layered the clip over itself.
    EXPECT_EQ(Device().ActiveVoices().size(), 1u);
}

// A one-shot's gain is its own scale times the source's volume, and it follows later volume
// changes: at volume 0.6 the Sting plays at 0.6 * 0.5 = 0.3. Both clips last 300 frames, far
// longer than the test runs, because GainOf needs exactly one active voice of each name.
TEST_F(AudioSourceTest, VolumeAndMuteApplyAtOnceToWhatPlays) {
    auto& source = NewSource(AudioGroup::Music);
    source.SetClip(Tone("Bed", 5.0));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(Tone("Sting", 5.0), 0.5f);
    // A fade stepped from a frame's update: each step is what the device plays right away.
    for (const float volume : {0.8f, 0.6f, 0.4f, 0.2f, 0.0f}) {
        source.SetVolume(volume);
        EXPECT_FLOAT_EQ(GainOf("Bed"), volume);
        EXPECT_FLOAT_EQ(GainOf("Sting"), volume * 0.5f);
        loop.RunFrame();
    }
    source.SetVolume(2.0f);
    EXPECT_EQ(source.Volume(), 1.0f) << "volume is clamped to 0..1";
    // NaN cannot be clamped into a range, so it is refused with an exception. The volume stays at
    // the 1.0 set before, which the gains after unmuting rely on.
    EXPECT_THROW(source.SetVolume(std::nanf("")), std::invalid_argument);

    source.SetMute(true);
    EXPECT_EQ(GainOf("Bed"), 0.0f);
    EXPECT_EQ(GainOf("Sting"), 0.0f);
    EXPECT_EQ(source.EffectiveGain(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a muted source goes on playing";
    // A one-shot started under mute still gets a voice, only with gain 0; GainOf would fail if the
    // call had been dropped.
    source.PlayOneShot(Tone("Muted", 1.0));
    EXPECT_EQ(GainOf("Muted"), 0.0f);
    source.SetMute(false);
    EXPECT_EQ(GainOf("Bed"), 1.0f);
    EXPECT_EQ(GainOf("Sting"), 0.5f);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClipAndEndByThemselves) {
    auto& source = NewSource();
    const auto tick = Tone("Tick", 0.1);
    source.SetClip(Tone("Bed", 1.0));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(tick);
    loop.RunFrames(2);
    source.PlayOneShot(tick, 0.5f);
    source.PlayOneShot(tick, 0.25f);
    EXPECT_EQ(source.ActiveOneShots(), 3);
    // The looped clip and three one-shots make four voices. The play records keep the order of the
    // calls: Bed, the tick at full gain, then the ticks at 0.5 and 0.25.
    EXPECT_EQ(Device().ActiveVoices().size(), 4u);
    const auto plays = Records(Kind::Play);
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[2].gain, 0.5f);
    EXPECT_EQ(plays[3].gain, 0.25f);
    EXPECT_FALSE(plays[3].loop) << "one-shots never loop";

    // Starting the clip again leaves the one-shots be.
    source.Play();
    EXPECT_EQ(source.ActiveOneShots(), 3);
    // The first one-shot (6 frames) ends two frames before the others.
    loop.RunFrames(4);
    // A tick lasts 6 frames. The first has now run 2 + 4 = 6 and is over, while the other two have
    // run 4 and need two more.
    EXPECT_EQ(source.ActiveOneShots(), 2);
    loop.RunFrames(1);
    EXPECT_EQ(source.ActiveOneShots(), 2);
    loop.RunFrames(1);
    EXPECT_EQ(source.ActiveOneShots(), 0);
    EXPECT_TRUE(source.IsPlaying()) << "the looped clip plays on";
    // Only the three ticks ran out. A looped clip wraps round without an end record, and
    // restarting it with Play counts as a stop.
    EXPECT_EQ(Records(Kind::End).size(), 3u);

    // A source playing only one-shots is playing until the last one ends.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.PlayOneShot(tick);
    EXPECT_TRUE(source.IsPlaying());
    loop.RunFrames(6);
    EXPECT_FALSE(source.IsPlaying());
}

// The table pins the clip chosen for each number drawn. The C++ standard fixes the output of
// mt19937 for a given seed, so a changed row means that the way a number is turned into an index
// has changed, or how many numbers one pick draws.
TEST_F(AudioSourceTest, RandomOneShotsFollowTheSeed) {
    const std::vector<std::shared_ptr<const AudioClip>> clips = {Tone("Deal1", 0.05), Tone("Deal2", 0.05),
                                                                Tone("Deal3", 0.05)};
    const std::map<std::uint32_t, std::vector<std::string>> expected = {
        {1, {"Deal2", "Deal3", "Deal3", "Deal3", "Deal1", "Deal1"}},
        {2, {"Deal2", "Deal1", "Deal1", "Deal3", "Deal2", "Deal3"}},
        {42, {"Deal2", "Deal3", "Deal3", "Deal1", "Deal3", "Deal3"}},
    };
    auto& source = NewSource();
    for (const auto& [seed, names] : expected) {
        // Records covers the whole history, so it has to be emptied for each seed, or the picks of
        // the seed before would come first in the list.
        Device().ClearHistory();
        std::mt19937 random(seed);
        for (std::size_t i = 0; i < names.size(); ++i) source.PlayRandomOneShot(clips, random);
        std::vector<std::string> played;
        for (const auto& record : Records(Kind::Play)) played.push_back(record.clip);
        EXPECT_EQ(played, names) << "seed " << seed;
    }
    // The audio system's own generator, seeded the same, picks the same.
    audio.SeedRandom(2);
    Device().ClearHistory();
    source.PlayRandomOneShot(clips);
    source.PlayRandomOneShot(clips);
    ASSERT_EQ(Records(Kind::Play).size(), 2u);
    EXPECT_EQ(Records(Kind::Play)[1].clip, "Deal1");

    // Even picks: each of three clips comes up about a third of the time.
    std::mt19937 random(99);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) ++counts[AudioSource::PickIndex(3, random)];
    // Each index is expected 3000 / 3 = 1000 times. Chance alone spreads a count by about 26, so
    // the margin of 100 is wide, and the fixed seed gives the same counts on every run.
    for (const int count : counts) EXPECT_NEAR(count, 1000, 100);

    Device().ClearHistory();
    source.PlayRandomOneShot({});
    const std::vector<std::shared_ptr<const AudioClip>> missing = {nullptr};
    source.PlayRandomOneShot(missing);
    EXPECT_TRUE(Device().History().empty()) << "nothing to pick, or a missing clip, plays nothing";
}

// Clip and one-shot both last 30 frames and start together, so they show side by side that pausing
// holds each voice and not just the main clip.
TEST_F(AudioSourceTest, PauseHoldsEverythingOfTheSourceAndStopEndsIt) {
    auto& source = NewSource();
    source.SetClip(Tone("Clip", 0.5));
    source.Play();
    source.PlayOneShot(Tone("Shot", 0.5));
    loop.RunFrames(15);
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    EXPECT_FALSE(source.IsPlaying());
    // One pause record is written for each voice held, here the clip and the one-shot.
    EXPECT_EQ(Records(Kind::Pause).size(), 2u);
    loop.RunFrames(120);  // held time does not count
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    loop.RunFrames(14);
    EXPECT_TRUE(source.IsPlaying());
    // 15 frames before the pause and 15 after it make up the full 30. The 120 frames in between
    // would have ended both clips four times over had they counted.
    loop.RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Records(Kind::End).size(), 2u);

    source.Play();
    source.PlayOneShot(Tone("Shot", 0.5));
    source.Pause();
    source.Play();  // ends the pause
    EXPECT_FALSE(source.IsPaused());
    // Play replaced the clip's voice with a new one and released the one-shot that was held, so
    // there are two voices and neither is paused.
    EXPECT_EQ(Device().ActiveVoices().size(), 2u);
    for (const auto& voice : Device().ActiveVoices()) EXPECT_FALSE(voice.paused) << voice.clip->Name();
    source.Stop();
    EXPECT_TRUE(Device().ActiveVoices().empty());
    EXPECT_EQ(Records(Kind::Stop).size(), 3u);  // the replaced clip, then the clip and the one-shot
}

// Two kinds of pause overlap here: the application's, which holds the device as a whole, and a
// source's own, which is kept on its voice. Lifting the first must not lift the second.
TEST_F(AudioSourceTest, TheApplicationsPauseHoldsAllSoundAndLeavesSourcePausesAlone) {
    auto& music = NewSource(AudioGroup::Music, "music");
    auto& effect = NewSource(AudioGroup::SFX, "effect");
    auto& held = NewSource(AudioGroup::SFX, "held");
    music.SetClip(Tone("Bed", 1.0));
    music.SetLoop(true);
    effect.SetClip(Tone("Chime", 0.5));
    held.SetClip(Tone("Held", 0.5));
    music.Play();
    effect.Play();
    held.Play();
    held.Pause();
    loop.RunFrames(15);

    loop.RequestApplicationPause(true);
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_TRUE(Device().AllPaused());
    EXPECT_EQ(Records(Kind::PauseAll).size(), 1u);
    auto& late = NewSource(AudioGroup::SFX, "late");
    late.SetClip(Tone("Late", 0.1));
    late.Play();  // started during the pause: held with the rest
    loop.RunFrames(120);
    EXPECT_EQ(Records(Kind::End).size(), 0u) << "nothing runs out while the application is paused";

    loop.RequestApplicationPause(false);
    EXPECT_FALSE(Device().AllPaused());
    EXPECT_EQ(Records(Kind::ResumeAll).size(), 1u);
    EXPECT_TRUE(held.IsPaused()) << "a source paused by the game stays paused";
    // Play records are in call order, music, effect, held, late, so index 2 is the voice of the
    // held source.
    const NullAudioDevice::Voice* heldVoice = Device().Find(Records(Kind::Play)[2].voice);
    ASSERT_NE(heldVoice, nullptr);
    EXPECT_TRUE(heldVoice->paused);
    // Late is 6 frames long and made no progress during the pause, so it needs all six now. The
    // chime had played 15 of its 30 frames, and 6 + 8 + 1 more bring it to its end.
    loop.RunFrames(6);
    EXPECT_FALSE(late.IsPlaying());
    loop.RunFrames(8);
    EXPECT_TRUE(effect.IsPlaying());
    loop.RunFrames(1);
    EXPECT_FALSE(effect.IsPlaying()) << "the rest of the chime played after the pause";
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysWhenEnabled) {
    auto& object = GameObject::Create("speaker");
    // The object is switched off before the component is added, so that the clip and the play on
    // awake flag are in place by the time the source is first enabled.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(Tone("Bed", 1.0));
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    source.Play();
    EXPECT_TRUE(Device().History().empty()) << "an inactive source plays nothing";
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(Tone("Shot", 1.0));
    source.SetEnabled(false);
    EXPECT_TRUE(Device().ActiveVoices().empty());
    // Disabling stops both the clip and the one-shot. Enabling again brings back only the clip,
    // since play on awake starts the clip and knows nothing of earlier one-shots.
    EXPECT_EQ(Records(Kind::Stop).size(), 2u);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    Destroy(object);
    // The voices are already gone when Destroy returns, before another frame has run.
    EXPECT_TRUE(Device().ActiveVoices().empty()) << "a destroyed source leaves nothing playing";
    loop.RunFrame();
}

// System mute sets the gain to 0 and leaves voices running, so sound is back at its old level once
// it is lifted. Listeners hear of changes only: the second call with true changes nothing, and two
// notices come from three calls.
TEST_F(AudioSourceTest, SystemMuteSilencesEverythingAndTellsListeners) {
    auto& source = NewSource();
    source.SetClip(Tone("Bed", 5.0));
    source.Play();
    std::vector<bool> heard;
    auto listening = audio.OnSystemMuteChanged().Subscribe([&](bool muted) { heard.push_back(muted); });
    audio.SetSystemMuted(true);
    audio.SetSystemMuted(true);
    EXPECT_EQ(GainOf("Bed"), 0.0f);
    source.PlayOneShot(Tone("Shot", 5.0));
    EXPECT_EQ(GainOf("Shot"), 0.0f);
    EXPECT_TRUE(source.IsPlaying());
    audio.SetSystemMuted(false);
    EXPECT_EQ(GainOf("Bed"), 1.0f);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// The failing listener subscribes first, so an exception that escaped the notification would keep
// the second listener from hearing anything. It has to be caught for each listener and logged as
// an error.
TEST_F(AudioSourceTest, DeviceChangesReachListenersEvenWhenOneFails) {
    RuntimeTest::LogCapture log;
    std::vector<AudioDeviceChange> heard;
    auto failing =
        audio.OnDeviceChanged().Subscribe([](AudioDeviceChange) { throw std::runtime_error("listener broke"); });
    auto listening = audio.OnDeviceChanged().Subscribe([&](AudioDeviceChange change) { heard.push_back(change); });
    audio.NotifyDeviceChanged(AudioDeviceChange::Removed);
    audio.NotifyDeviceChanged(AudioDeviceChange::Added);
    EXPECT_EQ(heard, (std::vector<AudioDeviceChange>{AudioDeviceChange::Removed, AudioDeviceChange::Added}));
    EXPECT_TRUE(log.AnyErrorContains("listener broke")) << log.Dump();
}

TEST_F(AudioSourceTest, ReplacingTheDeviceStopsWhatPlayed) {
    auto& source = NewSource();
    source.SetClip(Tone("Bed", 5.0));
    source.Play();
    auto replacement = std::make_unique<NullAudioDevice>();
    // The raw pointer is taken before the move because SetDevice takes over ownership. It stays
    // usable while the audio system holds the device.
    NullAudioDevice* fresh = replacement.get();
    audio.SetDevice(std::move(replacement));
    EXPECT_EQ(audio.RecordingDevice(), fresh);
    // Voices do not move over to the new device. The source counts as stopped and has to be played
    // again, and that play is the first one the new device records.
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_EQ(fresh->Records(Kind::Play).size(), 1u);
}

// Points the process-wide data folders at a temporary folder for each test, so that clips given by
// resource path are read from files the test writes under "streaming".
class AudioClipLoadingTest : public AudioFixture {
protected:
    void SetUp() override {
        // Folders set earlier are remembered and put back by TearDown. When none were set, the
        // optional stays empty and TearDown clears the setting, so later tests find the state they
        // would have had.
        if (DataFolders::HasCurrent()) saved = DataFolders::Current();
        DataFolders::SetCurrent(DataFolders(root / "persistent", root / "streaming", root / "temp"));
    }
    void TearDown() override {
        if (saved) {
            DataFolders::SetCurrent(*saved);
        } else {
            DataFolders::ClearCurrent();
        }
    }
    // The builder's defaults give mono 16-bit sound at 22050 Hz, so 2205 samples make a clip of
    // 0.1 s.
    static std::string Wav(const std::vector<std::int16_t>& samples) {
        AudioTest::WavBuilder wav;
        wav.data = AudioTest::WavBuilder::Samples16(samples);
        return wav.Build();
    }

    RuntimeTests::TempFolder root;
    std::optional<DataFolders> saved;
};

TEST_F(AudioClipLoadingTest, ClipsLoadByResourcePathOnceAndMissingOnesAreLoggedOnceAndPlaySilence) {
    RuntimeTest::LogCapture log;
    root.Write("streaming/Audio/Tap.wav", Wav(std::vector<std::int16_t>(2205, 100)));
    // The length is passed because the text holds zero bytes, at which a plain literal would be
    // cut off. The 16 bytes have a valid RIFF and WAVE start but no complete chunk after it.
    root.Write("streaming/Audio/Broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    const auto tap = audio.LoadClip("Audio/Tap");
    ASSERT_NE(tap, nullptr) << log.Dump();
    EXPECT_EQ(tap->Name(), "Audio/Tap");
    EXPECT_DOUBLE_EQ(tap->Length(), 0.1);
    EXPECT_EQ(audio.LoadClip("Audio/Tap"), tap) << "cached";
    EXPECT_EQ(audio.LoadClip("Audio/Tap.wav")->Length(), 0.1) << "the extension may be given";

    EXPECT_EQ(audio.LoadClip("Audio/Missing"), nullptr);
    EXPECT_EQ(audio.LoadClip("Audio/Missing"), nullptr);
    // The failed load is remembered too: the second request returns null without logging again.
    ASSERT_EQ(log.ErrorCount(), 1) << "logged once: " << log.Dump();
    EXPECT_TRUE(log.AnyErrorContains((root / "streaming/Audio/Missing").string() + ".wav")) << log.Dump();

    log.Clear();
    EXPECT_EQ(audio.LoadClip("Audio/Broken"), nullptr);
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.AnyErrorContains("Broken.wav")) << log.Dump();
    // A path that climbs out of the resource folder is a caller's mistake, so it throws, unlike an
    // absent or broken file, which gives null and a log entry.
    EXPECT_THROW(audio.LoadClip("../outside"), std::invalid_argument);

    auto& source = NewSource();
    source.SetClip(audio.LoadClip("Audio/Missing"));
    source.Play();
    source.PlayOneShot(audio.LoadClip("Audio/Broken"));
    loop.RunFrame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Device().History().empty());
    // The one error is still the one from loading Broken. Asking again for both clips, setting a
    // null clip and playing null add none.
    EXPECT_EQ(log.ErrorCount(), 1) << "playing a missing clip logs nothing more";
}

}  // namespace
