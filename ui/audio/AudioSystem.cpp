/*
 * Plays music and effects through two audio sources and keeps three mixer levels in step with the
 * key-value store. Awake claims the process-wide instance slot, fills in missing sources and then
 * loads the stored levels or seeds them; later level changes take the same path through SetVolume,
 * mixer first and store second. Fades are separate from those levels: they are coroutines that
 * move the music source's own volume one step per frame. The effects switch is enforced here in
 * PlaySFX, while the music switch is only held for others to read.
 */
#include "ui/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/audio/MusicPlayer.h"

namespace Tarnwick::Spades {

namespace {

// Longer than any fade the game asks for; keeps a duration that is not a number, or a frame that took
// no time, from turning into an endless fade.
constexpr int MaxFadeFrames = 60 * 60;
// The frame rate a fade assumes when the frame it starts in reports no duration (the first frame).
constexpr float AssumedFrameSeconds = 1.0f / 60.0f;

// Eases from 0 to 1 with a gentle start and end. Step 30 of 120 gives t = 0.25 and 0.0625 * 2.5 =
// 0.15625. A fade without frames counts as finished, which also avoids dividing by zero.
float Smoothstep(int framesPassed, int frameCount) {
    if (frameCount <= 0) return 1.0f;
    const float t = std::clamp(static_cast<float>(framesPassed) / static_cast<float>(frameCount), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Runtime::AudioSource& AddSource(Runtime::GameObject& object, Runtime::AudioGroup group) {
    auto& source = object.AddComponent<Runtime::AudioSource>();
    source.SetGroup(group);
    return source;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void AudioSystem::Awake() {
    if (InstanceSlot() && InstanceSlot().Get() != this) {
        // A second system (a scene that carries its own) would play every effect twice.
        _isDuplicate = true;
        // Returning here leaves the duplicate without new sources, level changes or subscriptions.
        Runtime::Destroy(this);
        return;
    }
    InstanceSlot() = Runtime::Ref<AudioSystem>(this);
    if (!GetTransform().Parent()) Runtime::DontDestroyOnLoad(GetGameObject());
    if (!musicSource) musicSource = Runtime::Ref<Runtime::AudioSource>(&AddSource(GetGameObject(), musicGroup));
    if (!sfxSource) sfxSource = Runtime::Ref<Runtime::AudioSource>(&AddSource(GetGameObject(), sfxGroup));

    // The master key alone decides whether this is a first run. With no store open the seeding
    // branch runs as well: the mixer still gets its levels, and SetVolume warns that they are not
    // stored.
    const bool stored = Runtime::KeyValueStore::HasShared() && Runtime::KeyValueStore::Shared().HasKey(MasterVolumeKey);
    if (stored) {
        LoadAudioSettings();
    } else {
        // First run: every group at unity gain, stored so that the next run finds its levels.
        SetMasterVolume(UnityVolume);
        SetMusicVolume(UnityVolume);
        SetSFXVolume(UnityVolume);
    }

    Runtime::AudioSystem& engine = Runtime::AudioSystem::Current();
    engine.OnDeviceChanged().Subscribe(*this, [](Runtime::AudioDeviceChange) {
        Runtime::PlatformLog::Info("[AudioSystem ]AudioSettingsOnOnAudioConfigurationChanged");
    });
    engine.OnSystemMuteChanged().Subscribe(*this, [](bool muted) {
        Runtime::PlatformLog::Info(fmt::format("[AudioSystem ]MobileOnOnMuteStateChanged{}", BoolText(muted)));
    });
}

void AudioSystem::OnDestroy() {
    // A duplicate must not clear the slot, or Instance() would turn null while the real system
    // still lives.
    if (!_isDuplicate && InstanceSlot().Get() == this) InstanceSlot().Reset();
}

Runtime::AudioMixer& AudioSystem::Mixer() const { return Runtime::AudioSystem::Current().Mixer(); }

void AudioSystem::SetMusicPlayer(MusicPlayer* targetPlayer) { _musicPlayer = Runtime::Ref<MusicPlayer>(targetPlayer); }

void AudioSystem::SetVolume(std::string_view parameter, std::string_view key, float volume) {
    // A level the mixer refuses (not a number) is logged there and never stored: the next run would
    // start from it.
    if (!Mixer().SetFloat(parameter, volume)) return;
    // Without a store the level already set on the mixer holds for this run only.
    if (!Runtime::KeyValueStore::HasShared()) {
        Runtime::PlatformLog::Warning(
            fmt::format("[AudioSystem] no key-value store is open; \"{}\" is not stored", key));
        return;
    }
    Runtime::KeyValueStore::Shared().SetFloat(key, volume);
}

void AudioSystem::SetMasterVolume(float volume) {
    Runtime::PlatformLog::Info("[AudioSystem] SetMasterVolume");
    SetVolume(MasterVolumeParameter, MasterVolumeKey, volume);
}

void AudioSystem::SetMusicVolume(float volume) { SetVolume(MusicVolumeParameter, MusicVolumeKey, volume); }

void AudioSystem::SetSFXVolume(float volume) { SetVolume(SfxVolumeParameter, SfxVolumeKey, volume); }

void AudioSystem::LoadAudioSettings() {
    const bool open = Runtime::KeyValueStore::HasShared();
    // A missing key and a closed store both read as 0 dB, which is unity gain rather than silence.
    auto stored = [open](std::string_view key) {
        return open ? Runtime::KeyValueStore::Shared().GetFloat(key, 0.0f) : 0.0f;
    };
    // Loading goes through the setters, so each level is written back as read and a missing key is
    // stored as 0 from then on.
    SetMasterVolume(stored(MasterVolumeKey));
    SetMusicVolume(stored(MusicVolumeKey));
    SetSFXVolume(stored(SfxVolumeKey));
}

// Unmuting goes to the configured unmuted level, not to the one in force before. With the default
// fields, a group at -12 dB goes to -80 when muted and to 0 when unmuted.
void AudioSystem::MuteAudio(bool value) { SetMasterVolume(value ? _mutedVolume : _unmutedVolume); }
void AudioSystem::MuteMusic(bool value) { SetMusicVolume(value ? _mutedVolume : _unmutedVolume); }
void AudioSystem::MuteSFX(bool value) { SetSFXVolume(value ? _mutedVolume : _unmutedVolume); }

void AudioSystem::PlayMusic(std::shared_ptr<const Runtime::AudioClip> audioClip) {
    Runtime::AudioSource* source = musicSource.Get();
    if (!source) return;
    source->SetClip(std::move(audioClip));
    source->Play();
}

void AudioSystem::PlayMusicWithFade(std::shared_ptr<const Runtime::AudioClip> audioClip) {
    Runtime::AudioSource* source = musicSource.Get();
    if (!source) return;
    source->SetClip(std::move(audioClip));
    // Not awaited: the call returns while the fade is still running. FadeIn starts the source
    // itself, at volume 0, so no Play is needed here.
    FadeIn(musicSource, musicFadeDuration).Forget();
}

void AudioSystem::StopMusic() {
    if (Runtime::AudioSource* source = musicSource.Get()) source->Stop();
}

void AudioSystem::StopMusicWithFade() {
    Runtime::PlatformLog::Info("[AudioSystem] StopMusicWithFade");
    // FadeOut reads the source's volume before its first check, so a missing source has to be
    // caught here.
    if (!musicSource) return;
    FadeOut(musicSource, musicFadeDuration).Forget();
}

void AudioSystem::PlaySFX(const std::shared_ptr<const Runtime::AudioClip>& audioClip, bool loop) {
    if (!_sfxEnabled) return;
    Runtime::AudioSource* source = sfxSource.Get();
    if (!source) return;
    if (!loop) {
        source->PlayOneShot(audioClip);
        return;
    }
    // A loop takes over the source's clip and loop flag, so a second looping call replaces the
    // first. StopSFX resets both.
    source->SetClip(audioClip);
    source->SetLoop(true);
    source->Play();
}

void AudioSystem::StopSFX() {
    Runtime::AudioSource* source = sfxSource.Get();
    if (!source) return;
    source->Stop();
    source->SetLoop(false);
    source->SetClip(nullptr);
}

void AudioSystem::PlayRandomSFXClip(const AudioListSO& audioList) {
    if (audioList.clipsList.empty()) {
        Runtime::PlatformLog::Error("[AudioSystem] PlayRandomSFXClip was given an empty clip list; nothing plays");
        return;
    }
    // The result indexes the list unchecked, and an empty list has no valid index, hence the early
    // return above.
    const std::size_t index =
        Runtime::AudioSource::PickIndex(audioList.clipsList.size(), Runtime::AudioSystem::Current().Random());
    // PlaySFX applies the effects switch, so a pick is drawn even when nothing will be played.
    PlaySFX(audioList.clipsList[index], false);
}

void AudioSystem::PlayRandomMusic(const AudioListSO& audioList) {
    if (audioList.clipsList.empty()) {
        Runtime::PlatformLog::Error("[AudioSystem] PlayRandomMusic was given an empty clip list; nothing plays");
        return;
    }
    const std::size_t index =
        Runtime::AudioSource::PickIndex(audioList.clipsList.size(), Runtime::AudioSystem::Current().Random());
    PlayMusic(audioList.clipsList[index]);
}

// Absent values are reported as 0, which reads differently by entry: unity gain for the mixer
// levels in decibels, silence for the source volumes.
AudioSystemState AudioSystem::GetAudioSystemState() const {
    const Runtime::AudioMixer& mixer = Mixer();
    AudioSystemState state;
    state.emplace_back(std::string(MasterVolumeKey), mixer.GetFloat(MasterVolumeParameter).value_or(0.0f));
    state.emplace_back(std::string(MusicVolumeKey), mixer.GetFloat(MusicVolumeParameter).value_or(0.0f));
    state.emplace_back(std::string(SfxVolumeKey), mixer.GetFloat(SfxVolumeParameter).value_or(0.0f));
    state.emplace_back("MusicEnabled", _musicEnabled);
    state.emplace_back("SfxEnabled", _sfxEnabled);
    const Runtime::AudioSource* music = musicSource.Get();
    const Runtime::AudioSource* sfx = sfxSource.Get();
    state.emplace_back("musicSource_volume", music ? music->Volume() : 0.0f);
    // Without a clip an empty value is added under the same name, so the entries and their order
    // stay the same for the reader.
    if (music && music->Clip())
        state.emplace_back("musicSource_clip_name", music->Clip()->Name());
    else
        state.emplace_back("musicSource_clip_name", Value());
    state.emplace_back("musicSource_loop", music && music->Loop());
    state.emplace_back("musicSource_mute", music && music->Mute());
    state.emplace_back("musicSource_isPlaying", music && music->IsPlaying());
    state.emplace_back("sfxSource_volume", sfx ? sfx->Volume() : 0.0f);
    // Holds the clip itself, where the music entry holds only the clip's name.
    if (sfx && sfx->Clip())
        state.emplace_back("sfxSource_clip", sfx->Clip());
    else
        state.emplace_back("sfxSource_clip", Value());
    state.emplace_back("sfxSource_loop", sfx && sfx->Loop());
    state.emplace_back("sfxSource_mute", sfx && sfx->Mute());
    state.emplace_back("sfxSource_isPlaying", sfx && sfx->IsPlaying());
    return state;
}

float AudioSystem::FadeInVolume(int framesPassed, int frameCount, float target) {
    return Smoothstep(framesPassed, frameCount) * target;
}

float AudioSystem::FadeOutVolume(int framesPassed, int frameCount, float start) {
    return (1.0f - Smoothstep(framesPassed, frameCount)) * start;
}

// Turns seconds into steps: 2 seconds at 1/60 second per frame give 120. The negated comparisons
// are deliberate, since a value that is not a number fails every comparison: as a frame time it
// becomes the assumed one, as a duration it gives 0 steps.
int AudioSystem::FadeFrameCount(float duration, float frameSeconds) {
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds)) frameSeconds = AssumedFrameSeconds;
    if (!(duration > 0.0f)) return 0;
    const float frames = duration / frameSeconds;
    // Also catches an infinite duration, before the conversion to int could overflow.
    if (!(frames < static_cast<float>(MaxFadeFrames))) return MaxFadeFrames;
    return static_cast<int>(std::lround(frames));
}

// Sampled once, when a fade starts. The step count then stays fixed, so 120 steps planned at 60
// frames per second take 4 seconds if the rate drops to 30.
int AudioSystem::FrameCountNow(float duration) const {
    // Unscaled: the game's pause (a time scale of 0) must not hold a fade forever.
    return FadeFrameCount(duration, Runtime::Time::Current().UnscaledDeltaTime());
}

// Needs a live source on entry, which PlayMusicWithFade checks.
Runtime::Task<> AudioSystem::FadeIn(Runtime::Ref<Runtime::AudioSource> source, float duration) {
    constexpr float target = 1.0f;
    source->SetVolume(0.0f);
    source->Play();
    const int frameCount = FrameCountNow(duration);
    // The bound is inclusive so that the last step lands exactly on the target. With 0 frames the
    // single step already sets full volume.
    for (int framesPassed = 0; framesPassed <= frameCount; ++framesPassed) {
        // The source may have been destroyed while the coroutine waited for the frame, so it is
        // checked again before each write.
        if (!source) co_return;
        source->SetVolume(FadeInVolume(framesPassed, frameCount, target));
        auto next = Runtime::NextFrame();
        co_await next;
    }
    if (source) source->SetVolume(target);
}

Runtime::Task<> AudioSystem::FadeOut(Runtime::Ref<Runtime::AudioSource> source, float duration) {
    // Starting from the current volume avoids a jump when the source is not at full level, for
    // example partway through a fade-in.
    const float start = source->Volume();
    const int frameCount = FrameCountNow(duration);
    for (int framesPassed = 0; framesPassed <= frameCount; ++framesPassed) {
        if (!source) co_return;
        source->SetVolume(FadeOutVolume(framesPassed, frameCount, start));
        auto next = Runtime::NextFrame();
        co_await next;
    }
    if (!source) co_return;
    source->SetVolume(0.0f);
    source->Stop();
    // Restored only after the stop, so the reset is not heard. PlayMusic does not touch the volume
    // and would otherwise start the next track silent.
    source->SetVolume(1.0f);
}

}  // namespace Tarnwick::Spades
