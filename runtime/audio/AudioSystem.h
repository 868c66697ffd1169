#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/audio/AudioGroup.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/IAudioDevice.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"

namespace Runtime {

class AudioClip;
class AudioSource;
class FrameLoop;
class NullAudioDevice;

enum class AudioDeviceChange { Added, Removed };

// The sound of the current frame loop (a FrameLoop extension): the mixer, the device sounds are played
// on, the clips loaded so far, and the audio sources that play them.
//
// It starts on the null device, which plays nothing and records everything, so headless runs and tests
// need no sound card; the app asks for the sound card with OpenSdlDevice, and stays on the null device
// (with a logged warning) when there is none. While the application is paused every sound is held,
// and it goes on when the application resumes.
//
// The window back end owns SDL's event pump: it hands audio-device arrivals and removals to
// NotifyDeviceChanged, and the platform's mute switch, where there is one, to SetSystemMuted. Main
// thread only.
class AudioSystem {
public:
    explicit AudioSystem(FrameLoop& loop);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current loop's audio system, made on first use; throws when there is no loop.
    static AudioSystem& Current();
    // Null when there is no loop or it has no audio system yet.
    static AudioSystem* TryCurrent();

    AudioMixer& Mixer() { return _mixer; }
    const AudioMixer& Mixer() const { return _mixer; }

    IAudioDevice& Device() { return *_device; }
    // The device when it is the null one (headless, in tests, or after a fallback); null otherwise.
    NullAudioDevice* RecordingDevice() { return _nullDevice; }
    bool IsSilent() const { return _nullDevice != nullptr; }
    // Opens the sound card through SDL_mixer. False, with a logged warning, when it cannot be opened;
    // the null device stays and the game goes on without sound.
    bool OpenSdlDevice();
    // Replaces the device (null: a fresh null device). What was playing is stopped; sources start again
    // on the new device only when told to play.
    void SetDevice(std::unique_ptr<IAudioDevice> device);

    // A clip by resource path without extension, "Audio/CardPlay" being "<streaming>/Audio/CardPlay.wav"
    // (see Resources for the rules of resource paths; a broken path throws std::invalid_argument). Loaded
    // once and cached, failures too: a missing or unreadable file is logged once, naming the file, and
    // gives null, which sources play as silence.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
    std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& root, std::string_view resourcePath);

    // The platform's mute (a silent switch, another app's audio session): while it is on every source is
    // silent, though sounds go on running. Fires OnSystemMuteChanged when it changes.
    void SetSystemMuted(bool muted);
    bool IsSystemMuted() const { return _systemMuted; }
    Event<bool>& OnSystemMuteChanged() { return _systemMuteChanged; }

    // An output device was plugged in or taken away. Sounds go on (SDL follows the system's default
    // output where the driver can); the game hears of it through OnDeviceChanged.
    void NotifyDeviceChanged(AudioDeviceChange change);
    Event<AudioDeviceChange>& OnDeviceChanged() { return _deviceChanged; }

    // Whether the application's pause holds the sound now.
    bool IsPaused() const { return _paused; }

    // The generator that AudioSource::PlayRandomOneShot uses unless given its own; seeded from the
    // system at start, fixed by tests.
    std::mt19937& Random() { return _random; }
    void SeedRandom(std::uint32_t seed) { _random.seed(seed); }

    // The gain of a group as heard now: the mixer's, and nothing while the system mute is on.
    float OutputGain(AudioGroup group) const;

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void RefreshGains();

    FrameLoop& _loop;
    AudioMixer _mixer;
    std::unique_ptr<IAudioDevice> _device;
    NullAudioDevice* _nullDevice = nullptr;
    std::vector<AudioSource*> _sources;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::mt19937 _random;
    bool _systemMuted = false;
    bool _paused = false;
    Event<bool> _systemMuteChanged;
    Event<AudioDeviceChange> _deviceChanged;
    std::vector<Subscription> _subscriptions;
};

}  // namespace Runtime
