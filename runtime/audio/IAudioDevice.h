#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/audio/AudioGroup.h"

namespace Runtime {

class AudioClip;

// A sound started on a device; 0 is no voice.
using VoiceId = std::uint64_t;

struct VoiceRequest {
    std::shared_ptr<const AudioClip> clip;
    AudioGroup group = AudioGroup::SFX;
    // The effective linear gain: the source's volume times its groups' gains (see AudioMixer).
    float gain = 1.0f;
    bool loop = false;
};

// Where sounds are heard: the sound card through SDL_mixer, or nothing at all (the null device, which
// records what it was asked to play). Voices are cheap handles: a voice that ended or was stopped, or
// that the device took back for a newer sound, is simply no longer active, and asking anything of it
// does nothing. Main thread only.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // For logs and the debug overlay: "null", "SDL (pulseaudio)", ...
    virtual std::string Name() const = 0;

    // 0 when it cannot be played (no clip, or the device failed; the device logs why).
    virtual VoiceId Play(const VoiceRequest& request) = 0;
    // Takes effect at once, so that fades stepped frame by frame are heard as they are stepped.
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Playing or paused: not yet ended, stopped or taken back.
    virtual bool IsActive(VoiceId voice) const = 0;
    // The application's pause: holds every voice, and those started meanwhile, until resumed. Voices
    // paused one by one stay paused after it.
    virtual void SetAllPaused(bool paused) = 0;
    // Once a frame.
    virtual void Update() {}
};

}  // namespace Runtime
