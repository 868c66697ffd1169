#pragma once

#include <optional>
#include <string_view>

#include "runtime/audio/AudioGroup.h"
#include "runtime/core/Event.h"

namespace Runtime {

// The volumes of the mixer's groups, in decibels, exposed as named parameters for settings screens and
// snapshots of the game:
//   "MasterVolume"  the Master group, which everything plays through
//   "MusicVolume"   the Music group (under Master)
//   "SFXVolume"     the SFX group (under Master)
// 0 dB is unity gain, -80 dB and anything below it silence; values are kept within [-80, +20] dB. The
// linear gain of a group is 10^(dB/20) times that of its parent, so a source's effective gain is its own
// volume times the gains of its group and of Master. Main thread only.
class AudioMixer {
public:
    static constexpr float SilentDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    // False, with a logged error naming the parameter, for an unknown name or a value that is not a
    // number (NaN or infinite); the parameter is then left as it was.
    bool SetFloat(std::string_view name, float decibels);
    // Nullopt, with a logged error, for an unknown name.
    std::optional<float> GetFloat(std::string_view name) const;

    float Decibels(AudioGroup group) const { return _decibels[Index(group)]; }
    // Clamped to [-80, +20] dB; a value that is not a number is a programming error (std::invalid_argument).
    void SetDecibels(AudioGroup group, float decibels);

    // The group's own gain times its parent's: Master's own for Master.
    float GroupGain(AudioGroup group) const;

    // 0 at -80 dB and below.
    static float DecibelsToGain(float decibels);
    // -80 dB for gains of 10^-4 and below (and for 0).
    static float GainToDecibels(float gain);

    // Fired after any volume changed.
    Event<>& OnChanged() { return _changed; }

private:
    static std::size_t Index(AudioGroup group) { return static_cast<std::size_t>(group); }
    static std::optional<AudioGroup> Parameter(std::string_view name);

    float _decibels[3] = {0.0f, 0.0f, 0.0f};
    Event<> _changed;
};

}  // namespace Runtime
