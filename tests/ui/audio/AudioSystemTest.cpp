/*
 * Drives the game's audio system on a headless frame loop and checks what it leaves in the mixer's
 * decibel levels, the key-value store and the play records of the null device. Fades and
 * destruction advance only when a test runs frames, so the frame counts are part of each
 * expectation. The store outlives a destroyed system, which lets a test imitate a second run of
 * the game. Effects start switched off, so a test that wants to hear one first enables them or
 * lets a music player apply the stored choice. One system may exist at a time, so a test that
 * makes another destroys the first and runs a frame.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "runtime/audio/AudioClip.h"
#include "runtime/core/ManualClock.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/ui/audio/AudioSystemTestSupport.h"
#include "ui/audio/AudioTrigger.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/audio/MusicPlayer.h"

namespace {

using AudioSystemTest::AudioWorld;
using Tarnwick::Spades::AudioRemoteSettings;
using Tarnwick::Spades::AudioListSO;
using Tarnwick::Spades::AudioSystem;
using Tarnwick::Spades::AudioTrigger;
using Tarnwick::Spades::GenericButtonAudio;
using Tarnwick::Spades::MusicPlayer;

// Adds nothing to AudioWorld; the separate type only gives these tests a suite name of their own.
class AudioSystemTest : public AudioWorld {};

// Creating the system is enough to store and apply levels: the first checks run before a single
// frame has passed.
TEST_F(AudioSystemTest, AFirstRunStoresUnityLevelsAndTheNextRunReappliesWhatWasStored) {
    auto& first = MakeSystem();
    for (const char* key : {"Audio.Master.Volume", "Audio.Music.Volume", "Audio.SFX.Volume"}) {
        ASSERT_TRUE(store->HasKey(key)) << key;
        // The fallback of 99 tells a missing key from a stored 0, which a fallback of 0 would
        // hide.
        EXPECT_EQ(store->GetFloat(key, 99.0f), 0.0f) << key << ": 0 dB is unity gain";
    }
    EXPECT_EQ(Level("MasterVolume"), 0.0f);
    // Decibels become a linear factor here: 0 dB is 10^(0/20) = 1.
    EXPECT_FLOAT_EQ(engine.Mixer().GroupGain(Runtime::AudioGroup::SFX), 1.0f);

    // One plain level and one mute are changed, while effects keep their first-run 0 dB, so the
    // second run has three different values to bring back.
    first.SetMasterVolume(-12.5f);
    first.MuteMusic(true);
    Runtime::Destroy(first.GetGameObject());
    // Destruction completes in the frame. Until Instance is null, a new system would count as a
    // duplicate and remove itself.
    loop.RunFrames(1);
    ASSERT_EQ(AudioSystem::Instance(), nullptr);

    // The next run: the mixer starts where the last one left it, not at unity.
    engine.Mixer().SetDecibels(Runtime::AudioGroup::Master, 0.0f);
    engine.Mixer().SetDecibels(Runtime::AudioGroup::Music, 0.0f);
    MakeSystem();
    // The mixer was just put at 0 dB, so -12.5 can only come from the store. The mute comes back
    // the same way, because it is stored as a plain level of -80 dB.
    EXPECT_EQ(Level("MasterVolume"), -12.5f);
    EXPECT_EQ(Level("MusicVolume"), -80.0f);
    EXPECT_EQ(Level("SFXVolume"), 0.0f);
}

TEST_F(AudioSystemTest, LevelsAreDecibelsPassedAndStoredUnchanged) {
    auto& audio = MakeSystem();
    // -3 differs from the default of 0 and from the levels set below. Music goes 4, then -80, then
    // -3, which shows that unmuting applies this value and does not restore the level from before
    // the mute.
    audio.SetUnmutedVolume(-3.0f);
    struct Case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so each row stays simple
        // data.
        void (*act)(AudioSystem&);
        const char* parameter;
        const char* key;
        float expected;
    };
    // The rows share one system and run in order: each unmute row starts from the -80 dB left by
    // the mute row before it.
    const Case cases[] = {
        {"master set", [](AudioSystem& a) { a.SetMasterVolume(-6.0f); }, "MasterVolume", "Audio.Master.Volume", -6.0f},
        {"music set", [](AudioSystem& a) { a.SetMusicVolume(4.0f); }, "MusicVolume", "Audio.Music.Volume", 4.0f},
        {"sfx set", [](AudioSystem& a) { a.SetSFXVolume(-40.0f); }, "SFXVolume", "Audio.SFX.Volume", -40.0f},
        {"audio muted", [](AudioSystem& a) { a.MuteAudio(true); }, "MasterVolume", "Audio.Master.Volume", -80.0f},
        {"audio unmuted", [](AudioSystem& a) { a.MuteAudio(false); }, "MasterVolume", "Audio.Master.Volume", -3.0f},
        {"music muted", [](AudioSystem& a) { a.MuteMusic(true); }, "MusicVolume", "Audio.Music.Volume", -80.0f},
        {"music unmuted", [](AudioSystem& a) { a.MuteMusic(false); }, "MusicVolume", "Audio.Music.Volume", -3.0f},
        {"sfx muted", [](AudioSystem& a) { a.MuteSFX(true); }, "SFXVolume", "Audio.SFX.Volume", -80.0f},
        {"sfx unmuted", [](AudioSystem& a) { a.MuteSFX(false); }, "SFXVolume", "Audio.SFX.Volume", -3.0f},
    };
    for (const Case& c : cases) {
        c.act(audio);
        EXPECT_EQ(Level(c.parameter), c.expected) << c.what;
        EXPECT_EQ(store->GetFloat(c.key, 99.0f), c.expected) << c.what;
    }

    // A level that is not a number is refused by the mixer and never stored for the next run.
    RuntimeTest::LogCapture log;
    // NaN compares unequal to everything, so if it had reached the store the next check would
    // fail.
    audio.SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    // -3 is what the "music unmuted" row left behind.
    EXPECT_EQ(store->GetFloat("Audio.Music.Volume", 99.0f), -3.0f);
    EXPECT_TRUE(log.AnyErrorContains("MusicVolume"));
}

TEST_F(AudioSystemTest, EffectsAreSilentUntilEnabledThenOverlapOnTheOneSource) {
    auto& audio = MakeSystem();
    EXPECT_FALSE(audio.SfxEnabled()) << "off until a music player reads the choice";
    EXPECT_FALSE(audio.MusicEnabled());
    // Both routes to an effect are tried while effects are off: a direct call and a button that
    // plays the click sound.
    audio.PlaySFX(audio.gameAudioDB.trickWon, false);
    GenericButtonAudio& button = audio.GetGameObject().AddComponent<GenericButtonAudio>();
    button.PlayAudio();
    EXPECT_TRUE(PlayedClips().empty());

    audio.SetSfxEnabled(true);
    audio.PlaySFX(audio.gameAudioDB.trickWon, false);
    button.PlayAudio();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"trickWon", "popupButtonClick"}));
    // Both clips last 0.5 s and no frame has run since they started, so neither has ended or cut
    // off the other.
    EXPECT_EQ(audio.sfxSource->ActiveOneShots(), 2);
    EXPECT_FALSE(audio.sfxSource->Loop());

    // A looping effect becomes the source's own clip, unlike the one-shots above, which leave Loop
    // false.
    audio.PlaySFX(audio.gameAudioDB.trickWon, true);
    EXPECT_TRUE(audio.sfxSource->Loop());
    EXPECT_EQ(audio.sfxSource->Clip()->Name(), "trickWon");
    // Stopping also clears the loop flag and the clip, so nothing of the looping effect is left on
    // the shared source.
    audio.StopSFX();
    EXPECT_FALSE(audio.sfxSource->IsPlaying());
    EXPECT_FALSE(audio.sfxSource->Loop());
    EXPECT_EQ(audio.sfxSource->Clip(), nullptr);
}

TEST_F(AudioSystemTest, RandomClipsArePickedEvenlyWithTheEngineGenerator) {
    auto& audio = MakeSystem();
    audio.SetSfxEnabled(true);
    // A second generator with the engine's seed predicts each pick. The two stay in step only
    // while a play draws exactly as PickIndex does; one extra draw in the engine would shift the
    // later picks.
    std::mt19937 expected(11);
    engine.SeedRandom(11);
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i) {
        // With the history cleared, PlayedClips holds this round's pick alone.
        Device().ClearHistory();
        audio.PlayRandomSFXClip(audio.gameAudioDB.playCard);
        const std::size_t index = Runtime::AudioSource::PickIndex(3, expected);
        ASSERT_EQ(PlayedClips(), std::vector<std::string>{"card" + std::to_string(index)}) << i;
        heard.insert(PlayedClips().front());
    }
    // All three takes must turn up within 30 picks; the fixed seed makes the outcome repeatable.
    EXPECT_EQ(heard.size(), 3u);

    // A list of one leaves a single possible pick, so the generator's state no longer matters.
    audio.PlayRandomMusic(AudioListSO{{AudioTest::Tone("only", 1.0)}});
    EXPECT_EQ(audio.musicSource->Clip()->Name(), "only");
    EXPECT_TRUE(audio.musicSource->IsPlaying());

    // Random music is not an effect: it plays while effects are off. An empty list plays nothing.
    RuntimeTest::LogCapture log;
    Device().ClearHistory();
    audio.PlayRandomSFXClip(AudioListSO{});
    audio.PlayRandomMusic(AudioListSO{});
    EXPECT_TRUE(PlayedClips().empty());
    // One error for each empty list, from the effects call and from the music call.
    EXPECT_EQ(log.ErrorCount(), 2);
}

// The volume a fade gives after `frames` frames of its `steps`.
float SmoothFade(int frames, int steps) {
    // The clamp holds the curve at its end once frames exceeds steps. Without it the cubic would
    // turn back down and reach 0 again at t = 1.5.
    const float t = std::min(1.0f, static_cast<float>(frames) / static_cast<float>(steps));
    // An S-shaped curve, flat at both ends: 30 of 120 frames gives 0.25 * 0.25 * 2.5 = 0.15625,
    // and 60 of 120 gives exactly 0.5.
    return t * t * (3 - 2 * t);
}

TEST_F(AudioSystemTest, FadesStepOncePerFrameOverTheFadeDuration) {
    auto& audio = MakeSystem();
    loop.RunFrames(1);  // a frame of 1/60 s: a 2 s fade has 120 steps
    audio.PlayMusicWithFade(audio.backgroundMusic);
    EXPECT_TRUE(audio.musicSource->IsPlaying());
    // The volume drops to 0 in the call itself, so no frame is heard at full volume before the
    // fade begins.
    EXPECT_EQ(audio.musicSource->Volume(), 0.0f);
    int done = 0;
    // These are frame numbers counted from the start of the fade; the loop runs only the
    // difference, so 1, 29, 30, 30 and 29 frames.
    for (int frame : {1, 30, 60, 90, 119}) {
        loop.RunFrames(frame - done);
        done = frame;
        EXPECT_NEAR(audio.musicSource->Volume(), SmoothFade(frame, 120), 1e-5) << frame;
    }
    // 119 + 2 = 121 frames, one past the last step, where the volume must be exactly 1 and not
    // merely close.
    loop.RunFrames(2);
    EXPECT_EQ(audio.musicSource->Volume(), 1.0f);

    // Fading out from full, then a later PlayMusic is heard at full volume.
    audio.StopMusicWithFade();
    // Halfway through, the fade-out is the mirror of the fade-in: 1 - 0.5 = 0.5, and the source
    // must still be playing.
    loop.RunFrames(60);
    EXPECT_NEAR(audio.musicSource->Volume(), 1.0f - SmoothFade(60, 120), 1e-5);
    EXPECT_TRUE(audio.musicSource->IsPlaying());
    loop.RunFrames(61);
    EXPECT_FALSE(audio.musicSource->IsPlaying());
    // The volume returns to 1 once the source has stopped. If it stayed at 0, the next plain
    // PlayMusic would run in silence.
    EXPECT_EQ(audio.musicSource->Volume(), 1.0f);
    audio.PlayMusic(audio.backgroundMusic);
    EXPECT_FLOAT_EQ(audio.musicSource->EffectiveGain(), 1.0f);
}

TEST_F(AudioSystemTest, TheNumberOfStepsIsFixedByTheFrameTheFadeStartsIn) {
    auto& audio = MakeSystem();
    audio.musicFadeDuration = 1.0f;
    loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
    loop.RunFrames(1);  // 20 steps of 50 ms
    audio.PlayMusicWithFade(audio.backgroundMusic);
    // The step is changed after the fade has begun, so its 20 steps now take 10 ms each.
    loop.GetManualClock().SetStep(std::chrono::milliseconds(10));  // a faster frame rate changes nothing
    loop.RunFrames(10);
    // Half the steps are done, so the volume is 0.5 although only 0.1 s has passed. A fade
    // measured in time would be near 0.03 here.
    EXPECT_NEAR(audio.musicSource->Volume(), SmoothFade(10, 20), 1e-5);
    loop.RunFrames(11);
    EXPECT_EQ(audio.musicSource->Volume(), 1.0f);

    // Frame lengths that would make no sense give bounded fades: none at all for no duration.
    EXPECT_EQ(AudioSystem::FadeFrameCount(0.0f, 1 / 60.0f), 0);
    EXPECT_EQ(AudioSystem::FadeFrameCount(std::numeric_limits<float>::quiet_NaN(), 1 / 60.0f), 0);
    EXPECT_EQ(AudioSystem::FadeFrameCount(2.0f, 0.0f), 120) << "a frame without a duration counts as 1/60 s";
    // An endless duration is capped at 3600 frames, which is one minute at 60 frames a second.
    EXPECT_EQ(AudioSystem::FadeFrameCount(std::numeric_limits<float>::infinity(), 1 / 60.0f), 3600);
    // Frame 0 of 0 must give the full volume; dividing the two would be 0/0.
    EXPECT_EQ(AudioSystem::FadeInVolume(0, 0, 1.0f), 1.0f);
}

TEST_F(AudioSystemTest, TurningMusicOffMutesTheGroupAtOnceWhileTheFadeRuns) {
    auto& audio = MakeSystem();
    loop.RunFrames(1);
    audio.SetMusicEnabled(true);
    // Unmuting puts the music group at 0 dB, so the gain checked below depends on the source's
    // volume alone.
    audio.MuteMusic(false);
    audio.StartBackgroundMusic();
    EXPECT_FLOAT_EQ(audio.musicSource->EffectiveGain(), 1.0f);

    // The settings screen's order for music off.
    audio.SetMusicEnabled(false);
    audio.StopMusicWithFade();
    // The fade lowers the source's volume while the mute lowers the group's level. The two are
    // independent, and the mute takes effect first.
    audio.MuteMusic(true);
    loop.RunFrames(1);
    EXPECT_TRUE(audio.musicSource->IsPlaying()) << "the fade is still running";
    // One step of 120 takes off only about 0.0002, so the silence checked next can't come from the
    // fade.
    EXPECT_GT(audio.musicSource->Volume(), 0.9f);
    // Exactly 0, although -80 dB taken literally would be a factor of 0.0001: the mixer treats
    // this level as silence.
    EXPECT_EQ(audio.musicSource->EffectiveGain(), 0.0f) << "but it is not heard";
    EXPECT_EQ(store->GetFloat("Audio.Music.Volume", 0.0f), -80.0f);
}

TEST_F(AudioSystemTest, AFadeEndsWithItsObject) {
    auto& audio = MakeSystem();
    loop.RunFrames(1);
    audio.PlayMusicWithFade(audio.backgroundMusic);
    audio.StopMusicWithFade();
    // Three frames leave the fading well short of its 120 steps when the object is destroyed.
    loop.RunFrames(3);
    Runtime::Destroy(audio.GetGameObject());
    // 200 frames outlast a 2 s fade, so a step that was still scheduled would have run by now.
    loop.RunFrames(200);  // neither fade touches the destroyed source
    EXPECT_EQ(AudioSystem::Instance(), nullptr);
}

// One row of stored and remote settings with the result expected from them. A feature is on when
// it is offered and the stored choice, or the remote default if there is none, says so.
struct PlayerCase {
    const char* what;
    bool musicActive, musicDefault, sfxActive, sfxDefault;
    // Empty means that no key is written, which differs from 0: without a key the default decides,
    // while a stored 0 is a choice of off.
    std::optional<int> storedMusic, storedSfx;
    bool musicEnabled, sfxEnabled;
};

TEST_F(AudioSystemTest, TheMusicPlayerAppliesTheStoredChoicesAsTheRemoteSwitchesAllow) {
    const PlayerCase cases[] = {
        {"nothing offered", false, true, false, true, 1, 1, false, false},
        {"defaults before a choice", true, true, true, false, {}, {}, true, false},
        {"the other defaults", true, false, true, true, {}, {}, false, true},
        {"stored choices win over defaults", true, false, true, false, 1, 1, true, true},
        {"stored offs win too", true, true, true, true, 0, 0, false, false},
        {"effects not offered whatever is stored", true, true, false, true, 1, 1, true, false},
    };
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the levels and choices of the previous row, so each row begins as a first run.
        store->DeleteAll();
        remote = {{AudioRemoteSettings::MusicActive, c.musicActive},
                  {AudioRemoteSettings::MusicDefaultValue, c.musicDefault},
                  {AudioRemoteSettings::SfxActive, c.sfxActive},
                  {AudioRemoteSettings::SfxDefaultValue, c.sfxDefault}};
        if (c.storedMusic) store->SetInt("AudioSystem_MusicEnabled", *c.storedMusic);
        if (c.storedSfx) store->SetInt("AudioSystem_SfxEnabled", *c.storedSfx);
        auto& audio = MakeSystem();
        // -20 is a marker: music switched on moves the level to 0 dB, while music switched off
        // must leave the marker alone.
        audio.SetMusicVolume(-20.0f);
        auto& player = Runtime::GameObject::Create("MusicPlayer").AddComponent<MusicPlayer>();
        // The stored choices and remote switches must be in place before this frame; the results
        // are read after it.
        loop.RunFrames(1);

        EXPECT_EQ(audio.GetMusicPlayer(), &player);
        EXPECT_EQ(audio.MusicEnabled(), c.musicEnabled);
        EXPECT_EQ(audio.SfxEnabled(), c.sfxEnabled);
        // Effects that are off are muted at the group, unlike music, which is only faded out.
        EXPECT_EQ(Level("SFXVolume"), c.sfxEnabled ? 0.0f : -80.0f);
        if (c.musicEnabled) {
            EXPECT_EQ(Level("MusicVolume"), 0.0f);
            EXPECT_TRUE(audio.musicSource->IsPlaying());
            EXPECT_EQ(audio.musicSource->Clip()->Name(), "MusicBed");
        } else {
            EXPECT_EQ(Level("MusicVolume"), -20.0f) << "a fade-out leaves the level as it was";
            EXPECT_FALSE(audio.musicSource->IsPlaying());
        }
        Device().ClearHistory();
        audio.PlaySFX(audio.gameAudioDB.trickWon, false);
        EXPECT_EQ(PlayedClips().size(), c.sfxEnabled ? 1u : 0u);

        Runtime::Destroy(player.GetGameObject());
        Runtime::Destroy(audio.GetGameObject());
        // The frame completes both destructions, so the next row's system finds no earlier
        // instance.
        loop.RunFrames(1);
    }
}

TEST_F(AudioSystemTest, AMusicPlayerWithoutAnAudioSystemDoesNothing) {
    RuntimeTest::LogCapture log;
    remote[AudioRemoteSettings::MusicActive] = true;
    Runtime::GameObject::Create("MusicPlayer").AddComponent<MusicPlayer>();
    loop.RunFrames(2);
    EXPECT_EQ(log.ErrorCount(), 0);
    // Without a system there is nobody to store a level, so the key's absence shows that no part
    // of the work was done.
    EXPECT_FALSE(store->HasKey("Audio.Music.Volume"));
}

TEST_F(AudioSystemTest, ASecondSystemRemovesItselfAndTheFirstStays) {
    auto& first = MakeSystem("First");
    Runtime::Ref<AudioSystem> second(&MakeSystem("Second"));
    // The reference tests false at once, before a frame has run.
    EXPECT_FALSE(second);
    loop.RunFrames(1);
    // The duplicate's removal must not clear the shared instance, which still belongs to the
    // first.
    EXPECT_EQ(AudioSystem::Instance(), &first);
}

TEST_F(AudioSystemTest, TheStateReportListsTheMixerAndBothSources) {
    auto& audio = MakeSystem();
    audio.SetSfxEnabled(true);
    audio.SetMusicVolume(-7.0f);
    audio.StartBackgroundMusic();
    const auto state = audio.GetAudioSystemState();
    std::vector<std::string> keys;
    for (const auto& entry : state) keys.push_back(entry.first);
    // The order is checked as well as the names, because the lookups below go by position: 1 is
    // the music level, 6 the music clip and 11 the effects clip.
    EXPECT_EQ(keys, (std::vector<std::string>{"Audio.Master.Volume", "Audio.Music.Volume", "Audio.SFX.Volume",
                                              "MusicEnabled", "SfxEnabled", "musicSource_volume",
                                              "musicSource_clip_name", "musicSource_loop", "musicSource_mute",
                                              "musicSource_isPlaying", "sfxSource_volume", "sfxSource_clip",
                                              "sfxSource_loop", "sfxSource_mute", "sfxSource_isPlaying"}));
    EXPECT_EQ(state[1].second.ConvertTo<float>("Audio.Music.Volume"), -7.0f);
    EXPECT_TRUE(state[4].second.ConvertTo<bool>("SfxEnabled"));
    EXPECT_EQ(state[6].second.ConvertTo<std::string>("musicSource_clip_name"), "MusicBed");
    EXPECT_TRUE(state[9].second.ConvertTo<bool>("musicSource_isPlaying"));
    EXPECT_TRUE(state[11].second.IsNull()) << "no clip on the effects source";
}

TEST_F(AudioSystemTest, ThePlatformsNoticesAreLogged) {
    // The result is not needed: the system only has to exist to hear the engine's notices.
    MakeSystem();
    RuntimeTest::LogCapture log;
    engine.SetSystemMuted(true);
    engine.NotifyDeviceChanged(Runtime::AudioDeviceChange::Added);
    EXPECT_TRUE(log.Contains("[AudioSystem ]MobileOnOnMuteStateChangedTrue"));
    EXPECT_TRUE(log.Contains("[AudioSystem ]AudioSettingsOnOnAudioConfigurationChanged"));
}

TEST_F(AudioSystemTest, TriggersSoundAsTheirObjectComesAndGoes) {
    auto& audio = MakeSystem();
    audio.SetSfxEnabled(true);
    auto& object = Runtime::GameObject::Create("Trigger");
    // Inactive at first, so enabling waits until the sounds and handlers are set. On an active
    // object it would have happened inside AddComponent, as with the quiet trigger below.
    object.SetActive(false);
    auto& trigger = object.AddComponent<AudioTrigger>();
    trigger.soundOnEnable = AudioTest::Tone("appear", 0.2);
    trigger.soundOnDestory = AudioTest::Tone("vanish", 0.2);
    int enabled = 0;
    int destroyed = 0;
    trigger.onEnableEvent.Subscribe(trigger, [&] { ++enabled; });
    // This handler is tied to the audio system, which outlives the trigger whose destruction it
    // counts.
    trigger.onDestroyEvent.Subscribe(audio, [&] { ++destroyed; });
    object.SetActive(true);
    Runtime::Destroy(object);
    loop.RunFrames(1);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"appear", "vanish"}));
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(destroyed, 1);

    // Without the sounds set, a trigger is quiet.
    Device().ClearHistory();
    Runtime::GameObject::Create("Quiet").AddComponent<AudioTrigger>();
    EXPECT_TRUE(PlayedClips().empty());
}

}  // namespace
