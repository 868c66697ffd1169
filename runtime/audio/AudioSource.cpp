/*
 * Plays one main clip and any number of overlapping one-shots as voices on the audio system's
 * device. Attaching supplies the system, and until then playback calls do nothing. The main voice
 * id and the one-shot list record what was started; voices the device has finished are dropped
 * lazily, before a new one-shot or a gain update. Changes to group, volume or mute are pushed to
 * the voices already sounding.
 */
#include "runtime/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSystem.h"

namespace Runtime {

namespace {
float CheckedUnit(float value, const char* what) {
    if (std::isnan(value)) throw std::invalid_argument(std::string("An audio source's ") + what + " cannot be NaN");
    return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

AudioSource::~AudioSource() {
    // A source that was never attached has no voices and no registration to undo.
    if (!_system) return;
    StopAll();
    _system->Unregister(*this);
}

void AudioSource::OnAttached() {
    _system = &AudioSystem::Current();
    _system->Register(*this);
}

void AudioSource::OnEnable() {
    // Runs at every enable, so a source that is disabled and enabled again starts its clip from a
    // new voice.
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::SetGroup(AudioGroup group) {
    if (_group == group) return;
    _group = group;
    RefreshGains();
}

void AudioSource::SetVolume(float volume) {
    volume = CheckedUnit(volume, "volume");
    if (_volume == volume) return;
    _volume = volume;
    RefreshGains();
}

void AudioSource::SetMute(bool mute) {
    if (_mute == mute) return;
    _mute = mute;
    RefreshGains();
}

void AudioSource::Play() {
    if (!_system || !IsActiveAndEnabled()) return;
    IAudioDevice& device = _system->Device();
    if (_voice != 0) device.Stop(_voice);
    _voice = 0;
    // Playing also ends a pause, so one-shots held by it resume beside the new voice. This happens
    // even when no clip is set.
    if (_paused) {
        _paused = false;
        for (OneShot& shot : _oneShots) {
            device.SetPaused(shot.voice, false);
            shot.paused = false;
        }
    }
    if (!_clip) return;
    _voice = device.Play(VoiceRequest{_clip, _group, EffectiveGain(), _loop});
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::Pause() {
    if (!_system || _paused) return;
    _paused = true;
    IAudioDevice& device = _system->Device();
    if (_voice != 0) device.SetPaused(_voice, true);
    for (OneShot& shot : _oneShots) {
        device.SetPaused(shot.voice, true);
        shot.paused = true;
    }
}

void AudioSource::UnPause() {
    if (!_system || !_paused) return;
    _paused = false;
    IAudioDevice& device = _system->Device();
    if (_voice != 0) device.SetPaused(_voice, false);
    for (OneShot& shot : _oneShots) {
        device.SetPaused(shot.voice, false);
        shot.paused = false;
    }
}

bool AudioSource::IsPlaying() const {
    if (!_system) return false;
    const IAudioDevice& device = _system->Device();
    if (!_paused && _voice != 0 && device.IsActive(_voice)) return true;
    // Each one-shot has its own paused flag because one started while the source is paused is not
    // held by that pause and counts as playing.
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&](const OneShot& shot) { return !shot.paused && device.IsActive(shot.voice); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    volumeScale = CheckedUnit(volumeScale, "one-shot volume scale");
    if (!_system || !clip || !IsActiveAndEnabled()) return;
    Prune();
    const VoiceId voice = _system->Device().Play(VoiceRequest{clip, _group, EffectiveGain() * volumeScale, false});
    // An id of 0 stands for no voice, so there is nothing to track.
    if (voice != 0) _oneShots.push_back(OneShot{voice, volumeScale, false});
}

void AudioSource::PlayRandomOneShot(std::span<const std::shared_ptr<const AudioClip>> clips, float volumeScale) {
    if (!_system) return;
    PlayRandomOneShot(clips, _system->Random(), volumeScale);
}

void AudioSource::PlayRandomOneShot(std::span<const std::shared_ptr<const AudioClip>> clips, std::mt19937& random,
                                    float volumeScale) {
    if (clips.empty()) return;
    PlayOneShot(clips[PickIndex(clips.size(), random)], volumeScale);
}

std::size_t AudioSource::PickIndex(std::size_t count, std::mt19937& random) {
    if (count == 0) throw std::invalid_argument("PickIndex needs at least one clip to pick from");
    // The standard distributions differ between libraries; scaling the raw 32-bit number does not.
    const std::uint64_t number = static_cast<std::uint32_t>(random());
    // The product shifted down by 32 bits stays below `count`: with 3 clips, 2^31 gives index 1
    // and the largest number, 2^32 - 1, gives 2.
    return static_cast<std::size_t>((number * count) >> 32);
}

float AudioSource::EffectiveGain() const {
    if (_mute || !_system) return 0.0f;
    return _volume * _system->OutputGain(_group);
}

int AudioSource::ActiveOneShots() const {
    if (!_system) return 0;
    const IAudioDevice& device = _system->Device();
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [&](const OneShot& shot) { return device.IsActive(shot.voice); }));
}

void AudioSource::RefreshGains() {
    if (!_system) return;
    // Dropping finished voices first means gains go only to voices the device still reports as
    // active.
    Prune();
    IAudioDevice& device = _system->Device();
    const float gain = EffectiveGain();
    if (_voice != 0) device.SetGain(_voice, gain);
    // The scale kept with each shot is applied again: a source gain of 0.4 and a scale of 0.5 give
    // 0.2.
    for (const OneShot& shot : _oneShots) device.SetGain(shot.voice, gain * shot.scale);
}

void AudioSource::Prune() {
    if (!_system) return;
    const IAudioDevice& device = _system->Device();
    if (_voice != 0 && !device.IsActive(_voice)) _voice = 0;
    std::erase_if(_oneShots, [&](const OneShot& shot) { return !device.IsActive(shot.voice); });
}

void AudioSource::StopAll() {
    // Cleared even without a system, so a stopped source never stays paused.
    _paused = false;
    if (!_system) return;
    IAudioDevice& device = _system->Device();
    if (_voice != 0) device.Stop(_voice);
    _voice = 0;
    for (const OneShot& shot : _oneShots) device.Stop(shot.voice);
    _oneShots.clear();
}

}  // namespace Runtime
