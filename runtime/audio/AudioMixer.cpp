/*
 * Keeps one decibel value per group and turns it into linear gain. Named access resolves the text
 * to a group and then shares the typed setter and getter, so clamping and change notification
 * happen in one place. Gains are computed from the stored decibels on each request.
 */
#include "runtime/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {
constexpr std::string_view KnownNames = "MasterVolume, MusicVolume, SFXVolume";
}

std::optional<AudioGroup> AudioMixer::Parameter(std::string_view name) {
    if (name == "MasterVolume") return AudioGroup::Master;
    if (name == "MusicVolume") return AudioGroup::Music;
    if (name == "SFXVolume") return AudioGroup::SFX;
    return std::nullopt;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const auto group = Parameter(name);
    if (!group) {
        PlatformLog::Error(
            fmt::format("Audio mixer: no parameter \"{}\" to set (the parameters are {})", name, KnownNames));
        return false;
    }
    // Infinities are refused here with a log, whereas SetDecibels would clamp them to the nearest
    // limit.
    if (!std::isfinite(decibels)) {
        PlatformLog::Error(fmt::format("Audio mixer: \"{}\" cannot be set to {} dB", name, decibels));
        return false;
    }
    SetDecibels(*group, decibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    const auto group = Parameter(name);
    if (!group) {
        PlatformLog::Error(
            fmt::format("Audio mixer: no parameter \"{}\" to read (the parameters are {})", name, KnownNames));
        return std::nullopt;
    }
    return Decibels(*group);
}

void AudioMixer::SetDecibels(AudioGroup group, float decibels) {
    if (std::isnan(decibels))
        throw std::invalid_argument(fmt::format("The {} volume cannot be set to NaN dB", AudioGroupName(group)));
    // Clamping comes before the comparison, so asking for -100 dB when the group is already at -80
    // stores nothing and fires no event.
    decibels = std::clamp(decibels, SilentDecibels, MaxDecibels);
    float& slot = _decibels[Index(group)];
    if (slot == decibels) return;
    slot = decibels;
    _changed.Invoke();
}

float AudioMixer::GroupGain(AudioGroup group) const {
    const float master = DecibelsToGain(Decibels(AudioGroup::Master));
    if (group == AudioGroup::Master) return master;
    // With Master at -20 dB and Music at -20 dB this gives 0.1 * 0.1 = 0.01.
    return master * DecibelsToGain(Decibels(group));
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated test also sends NaN to silence. Without this line -80 dB would give 0.0001
    // instead of 0.
    if (!(decibels > SilentDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, MaxDecibels) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (!(gain > 1e-4f)) return SilentDecibels;
    return std::min(20.0f * std::log10(gain), MaxDecibels);
}

}  // namespace Runtime
