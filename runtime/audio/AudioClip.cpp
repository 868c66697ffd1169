/*
 * Turns WAV data, from a file or from memory, into immutable clips. Both loaders decode with
 * WavReader and hand the samples to the constructor, which checks rate, channels and frame
 * alignment. Read and decode failures come back as null with a text in `error`, while the
 * constructor reports its own by throwing.
 */
#include "runtime/audio/AudioClip.h"

#include <stdexcept>

#include <fmt/format.h>

#include "runtime/audio/WavReader.h"
#include "runtime/io/Files.h"

namespace Runtime {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    if (sampleRate < 1000 || sampleRate > 384000)
        throw std::invalid_argument(
            fmt::format("Audio clip '{}': a sample rate of {} Hz is out of range", _name, sampleRate));
    if (channels < 1 || channels > 2)
        throw std::invalid_argument(fmt::format("Audio clip '{}': {} channels (mono or stereo only)", _name, channels));
    // The channel check above keeps the divisor at 1 or 2. Seven samples in stereo leave a
    // remainder of 1 and are refused; an empty vector passes as a clip of zero frames.
    if (_samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument(
            fmt::format("Audio clip '{}': {} samples do not make whole frames of {} channels", _name,
                        _samples.size(), channels));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string& error,
                                                    std::string name) {
    auto bytes = Files::TryReadBytes(file);
    if (!bytes) {
        error = fmt::format("Cannot read the sound file \"{}\": {}", file.string(), bytes.Error().message);
        return nullptr;
    }
    const auto& data = bytes.Value();
    std::string why;
    // The view borrows the memory of `bytes`, which must therefore outlive the decode.
    auto pcm = WavReader::Decode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), why);
    if (!pcm) {
        error = fmt::format("Cannot read the sound file \"{}\": {}", file.string(), why);
        return nullptr;
    }
    if (name.empty()) name = file.string();
    return std::make_shared<const AudioClip>(std::move(name), pcm->sampleRate, pcm->channels, std::move(pcm->samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(std::string name, std::string_view bytes, std::string& error) {
    std::string why;
    auto pcm = WavReader::Decode(bytes, why);
    if (!pcm) {
        error = fmt::format("Cannot read the sound \"{}\": {}", name, why);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), pcm->sampleRate, pcm->channels, std::move(pcm->samples));
}

}  // namespace Runtime
