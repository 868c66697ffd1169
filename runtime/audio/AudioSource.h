#pragma once

#include <memory>
#include <random>
#include <span>
#include <vector>

#include "runtime/audio/AudioGroup.h"
#include "runtime/audio/IAudioDevice.h"
#include "runtime/scene/Component.h"

namespace Runtime {

class AudioClip;
class AudioSystem;

// Plays clips through a mixer group. The source's clip is played with Play (looped when asked) and can be
// paused and stopped; PlayOneShot adds sounds that overlap each other and the clip, and end by themselves.
// Volume, mute and group apply at once to everything the source is playing, so fades are made by setting
// the volume every frame. Pause, UnPause and Stop apply to all of it too (a one-shot started during a
// pause plays at once: a paused music source can still sound a sting).
//
// A null clip plays as silence (the failure to load it was logged when it was loaded). A source that is
// disabled, or whose object is inactive, plays nothing and stops what it was playing; with play on awake
// set, it plays its clip whenever it becomes enabled. Main thread only.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // For the next Play; what plays now goes on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }

    AudioGroup Group() const { return _group; }
    void SetGroup(AudioGroup group);

    // 0..1 (clamped); a value that is not a number is a programming error (std::invalid_argument).
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    bool Loop() const { return _loop; }
    // For the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Plays the clip from its start (cutting off the clip if it was playing; one-shots go on) and ends a
    // pause.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    bool IsPaused() const { return _paused; }
    // Something of this source is sounding: its clip or a one-shot, and not paused.
    bool IsPlaying() const;

    // Plays `clip` once, over whatever else plays, at the source's volume times `volumeScale` (0..1).
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    // A one-shot of one of the clips, picked evenly (an empty list plays nothing). With the audio
    // system's generator, or with the one given (tests seed it). The same seed picks the same clips
    // with every standard library.
    void PlayRandomOneShot(std::span<const std::shared_ptr<const AudioClip>> clips, float volumeScale = 1.0f);
    void PlayRandomOneShot(std::span<const std::shared_ptr<const AudioClip>> clips, std::mt19937& random,
                           float volumeScale = 1.0f);
    // The index PlayRandomOneShot picks for a list of `count` clips from the generator's next number.
    static std::size_t PickIndex(std::size_t count, std::mt19937& random);

    // The gain the clip plays at (volume, mute, groups, the system mute).
    float EffectiveGain() const;
    // The one-shots still sounding.
    int ActiveOneShots() const;

protected:
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct OneShot {
        VoiceId voice;
        float scale;
        bool paused;
    };

    void RefreshGains();
    void Prune();
    void StopAll();

    AudioSystem* _system = nullptr;
    std::shared_ptr<const AudioClip> _clip;
    AudioGroup _group = AudioGroup::SFX;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _paused = false;
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace Runtime
