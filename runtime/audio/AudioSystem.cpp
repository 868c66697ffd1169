/*
 * Connects the frame loop, the mixer and the audio sources to one output device that can be
 * swapped while the game runs. Loop events carry the application's pause and the per-frame update
 * to the device; a change in the mixer or the system mute makes the registered sources refresh
 * their gains. A device is in place from the constructor on, and a swap stops the sources first,
 * as their voice ids belong to the old device. Clips are looked up as files under a root folder
 * and kept by root and path.
 */
#include "runtime/audio/AudioSystem.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/audio/SdlAudioDevice.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Resources.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {

// Rethrows the stored exception to reach its type and message; `error` must hold one, as
// rethrowing a null pointer is undefined.
void LogListenerError(const char* event, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        PlatformLog::Error(fmt::format("A listener of {} failed: {}", event, e.what()));
    } catch (...) {
        PlatformLog::Error(fmt::format("A listener of {} failed", event));
    }
}

}  // namespace

AudioSystem::AudioSystem(FrameLoop& loop) : _loop(loop), _random(std::random_device{}()) {
    // Comes before the subscriptions, whose handlers use _device without a null check.
    SetDevice(nullptr);
    _subscriptions.push_back(loop.OnApplicationPause().Subscribe([this](bool paused) {
        if (_paused == paused) return;
        _paused = paused;
        _device->SetAllPaused(paused);
    }));
    _subscriptions.push_back(loop.Hook(FramePhase::AfterUpdates).Subscribe([this] { _device->Update(); }));
    _subscriptions.push_back(_mixer.OnChanged().Subscribe([this] { RefreshGains(); }));
    // The loop may already be paused when this system is made, and the handler above acts on later
    // changes.
    if (loop.IsPaused()) {
        _paused = true;
        _device->SetAllPaused(true);
    }
}

AudioSystem::~AudioSystem() {
    // Sources outlive the system only when something kept their objects past the loop's scenes.
    for (AudioSource* source : _sources) source->_system = nullptr;
}

AudioSystem& AudioSystem::Current() { return FrameLoop::Current().Extension<AudioSystem>(); }

AudioSystem* AudioSystem::TryCurrent() {
    FrameLoop* loop = FrameLoop::TryCurrent();
    return loop ? loop->FindExtension<AudioSystem>() : nullptr;
}

bool AudioSystem::OpenSdlDevice() {
    // The old device lets go of the card before the new one asks for it.
    if (!_nullDevice) SetDevice(nullptr);
    std::string why;
    auto device = SdlAudioDevice::Open(why);
    if (!device) {
        PlatformLog::Warning(why + "; the game goes on without sound");
        return false;
    }
    PlatformLog::Info(fmt::format("Sound plays through {} at {} Hz", device->Name(), device->Frequency()));
    SetDevice(std::move(device));
    return true;
}

void AudioSystem::SetDevice(std::unique_ptr<IAudioDevice> device) {
    if (_device)
        for (AudioSource* source : _sources) source->StopAll();
    _nullDevice = nullptr;
    if (!device) {
        auto null = std::make_unique<NullAudioDevice>([this] {
            const Time& time = _loop.GetTime();
            return AudioMoment{time.FrameCount(), time.UnscaledTime()};
        });
        _nullDevice = null.get();
        device = std::move(null);
    } else if (auto* null = dynamic_cast<NullAudioDevice*>(device.get())) {
        // A null device passed in by the caller is recognised too, so RecordingDevice and IsSilent
        // answer for it as for one made here.
        _nullDevice = null;
    }
    _device.reset();
    _device = std::move(device);
    // A new device has not been told of a pause already under way.
    if (_paused) _device->SetAllPaused(true);
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view resourcePath) {
    if (!DataFolders::HasCurrent()) {
        PlatformLog::Error(fmt::format("Cannot load the sound \"{}\": the data folders are not set", resourcePath));
        return nullptr;
    }
    return LoadClip(DataFolders::Current().StreamingAssets(), resourcePath);
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::filesystem::path& root,
                                                       std::string_view resourcePath) {
    std::string key = root.string();
    // The line break keeps root and path apart: without it, root "/data" with "x/Hit" and root
    // "/datax" with "/Hit" would share the key "/datax/Hit".
    key += '\n';
    key += resourcePath;
    if (const auto it = _clips.find(key); it != _clips.end()) return it->second;

    // "Audio/Hit" is looked up as "Audio/Hit.wav". A path given as "Audio/Hit.wav" is tried as
    // "Audio/Hit.wav.wav" first, then as it stands.
    auto found = Resources::Find(root, std::string(resourcePath) + ".wav");
    if (!found && resourcePath.ends_with(".wav")) found = Resources::Find(root, resourcePath);
    std::shared_ptr<const AudioClip> clip;
    if (!found) {
        PlatformLog::Error(fmt::format("Sound not found: \"{}\" (there is no file \"{}.wav\")", resourcePath,
                                       (root / std::filesystem::path(resourcePath)).string()));
    } else {
        std::string error;
        clip = AudioClip::LoadWav(*found, error, std::string(resourcePath));
        if (!clip) PlatformLog::Error(error);
    }
    _clips.emplace(std::move(key), clip);
    return clip;
}

void AudioSystem::SetSystemMuted(bool muted) {
    if (_systemMuted == muted) return;
    _systemMuted = muted;
    RefreshGains();
    // Runs last, so that a listener finds the flag and the gains already changed.
    _systemMuteChanged.InvokeCatching([](std::exception_ptr e) { LogListenerError("the system mute", e); }, muted);
}

void AudioSystem::NotifyDeviceChanged(AudioDeviceChange change) {
    PlatformLog::Info(fmt::format("An audio output device was {} (sound plays through {})",
                                  change == AudioDeviceChange::Added ? "added" : "removed", _device->Name()));
    _deviceChanged.InvokeCatching([](std::exception_ptr e) { LogListenerError("audio device changes", e); }, change);
}

float AudioSystem::OutputGain(AudioGroup group) const { return _systemMuted ? 0.0f : _mixer.GroupGain(group); }

// The list holds plain pointers and owns nothing, so a source must be unregistered before it is
// destroyed.
void AudioSystem::Register(AudioSource& source) { _sources.push_back(&source); }

void AudioSystem::Unregister(AudioSource& source) { std::erase(_sources, &source); }

void AudioSystem::RefreshGains() {
    for (AudioSource* source : _sources) source->RefreshGains();
}

}  // namespace Runtime
