#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "foundation/core/Value.h"
#include "runtime/audio/AudioGroup.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/audio/AudioClipSO.h"
#include "ui/audio/GameAudioDB.h"

namespace Runtime {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace Runtime

namespace Tarnwick::Spades {

class MusicPlayer;

// The debug console's view of the audio system, in a fixed order.
using AudioSystemState = std::vector<std::pair<std::string, Value>>;

// All of the game's sound: one instance, made by the start-up from its template, kept across scene loads
// and reached through Instance(). It owns a music source and an effects source, and sets the engine
// mixer's group levels in decibels, storing each one in the key-value store so that the next run starts
// where this one left off.
//
// Music and effects are off (MusicEnabled, SfxEnabled) until a scene's MusicPlayer starts and reads the
// player's choices, or the settings screen sets them; effects asked for before then are not played.
// Music fades are stepped once per frame on this object and end with it.
class AudioSystem : public Runtime::Component {
public:
    static constexpr std::string_view MusicEnabledPrefsKey = "AudioSystem_MusicEnabled";
    static constexpr std::string_view SfxEnabledPrefsKey = "AudioSystem_SfxEnabled";
    static constexpr std::string_view MasterVolumeKey = "Audio.Master.Volume";
    static constexpr std::string_view MusicVolumeKey = "Audio.Music.Volume";
    static constexpr std::string_view SfxVolumeKey = "Audio.SFX.Volume";
    static constexpr std::string_view MasterVolumeParameter = "MasterVolume";
    static constexpr std::string_view MusicVolumeParameter = "MusicVolume";
    static constexpr std::string_view SfxVolumeParameter = "SFXVolume";
    // The mixer's unity gain: what a first run stores for every group.
    static constexpr float UnityVolume = 0.0f;

    // Null until the start-up has made the system (and in tools and tests that make none).
    static AudioSystem* Instance() { return InstanceSlot().Get(); }

    // Template values. Sources that are not set are made on this object when it wakes.
    GameAudioDB gameAudioDB;
    Runtime::AudioGroup masterGroup = Runtime::AudioGroup::Master;
    Runtime::AudioGroup musicGroup = Runtime::AudioGroup::Music;
    Runtime::AudioGroup sfxGroup = Runtime::AudioGroup::SFX;
    Runtime::Ref<Runtime::AudioSource> musicSource;
    Runtime::Ref<Runtime::AudioSource> sfxSource;
    float musicFadeDuration = 2.0f;
    std::shared_ptr<const Runtime::AudioClip> backgroundMusic;

    float MutedVolume() const { return _mutedVolume; }
    float UnmutedVolume() const { return _unmutedVolume; }
    void SetUnmutedVolume(float decibels) { _unmutedVolume = decibels; }

    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool enabled) { _musicEnabled = enabled; }
    bool SfxEnabled() const { return _sfxEnabled; }
    void SetSfxEnabled(bool enabled) { _sfxEnabled = enabled; }

    MusicPlayer* GetMusicPlayer() const { return _musicPlayer.Get(); }
    void SetMusicPlayer(MusicPlayer* targetPlayer);

    // Sets the mixer parameter as given, in decibels, and stores it.
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    // The three levels as stored (0 dB for a missing one).
    void LoadAudioSettings();
    // The muted or unmuted level, which is then also what is stored.
    void MuteAudio(bool value);
    void MuteMusic(bool value);
    void MuteSFX(bool value);

    // Music plays whether or not MusicEnabled is set: the callers decide.
    void PlayMusic(std::shared_ptr<const Runtime::AudioClip> audioClip);
    void PlayMusic(const AudioClipSO& audioClip) { PlayMusic(audioClip.audioClip); }
    void StartBackgroundMusic() { PlayMusic(backgroundMusic); }
    // Fades in over musicFadeDuration. Neither fade cancels another: two at once both set the volume.
    void PlayMusicWithFade(std::shared_ptr<const Runtime::AudioClip> audioClip);
    void PlayMusicWithFade(const AudioClipSO& audioClip) { PlayMusicWithFade(audioClip.audioClip); }
    void StopMusic();
    // Fades out over musicFadeDuration, then stops the source and puts its volume back to full.
    void StopMusicWithFade();

    // Nothing while effects are off. Once, over whatever plays on the effects source; with `loop`, as
    // the source's own looping clip.
    void PlaySFX(const std::shared_ptr<const Runtime::AudioClip>& audioClip, bool loop);
    void PlaySFX(const AudioClipSO& audioClip, bool loop) { PlaySFX(audioClip.audioClip, loop); }
    void StopSFX();
    // One clip of the list, picked evenly with the engine audio's generator. An empty list is authored
    // data gone wrong: logged, nothing plays.
    void PlayRandomSFXClip(const AudioListSO& audioList);
    void PlayRandomMusic(const AudioListSO& audioList);

    AudioSystemState GetAudioSystemState() const;

    // The frame-stepped fades, for the tests: the volume of step `framesPassed` of `frameCount`.
    static float FadeInVolume(int framesPassed, int frameCount, float target);
    static float FadeOutVolume(int framesPassed, int frameCount, float start);
    // The number of steps of a fade of `duration` seconds at frames of `frameSeconds`.
    static int FadeFrameCount(float duration, float frameSeconds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Runtime::AudioMixer& Mixer() const;
    void SetVolume(std::string_view parameter, std::string_view key, float volume);
    Runtime::Task<> FadeIn(Runtime::Ref<Runtime::AudioSource> source, float duration);
    Runtime::Task<> FadeOut(Runtime::Ref<Runtime::AudioSource> source, float duration);
    int FrameCountNow(float duration) const;

    // The music and its settings are kept across scene changes with their object.
    struct InstanceState {
        static constexpr std::string_view Name = "AudioSystem";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<AudioSystem> _instance;
    };
    static Runtime::Ref<AudioSystem>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
    float _mutedVolume = -80.0f;
    float _unmutedVolume = 0.0f;
    Runtime::Ref<MusicPlayer> _musicPlayer;
    bool _musicEnabled = false;
    bool _sfxEnabled = false;
    bool _isDuplicate = false;
};

}  // namespace Tarnwick::Spades
