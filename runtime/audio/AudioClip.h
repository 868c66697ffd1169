#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime {

// A sound held in memory as 16-bit samples (channels interleaved). Immutable once made, so one clip is
// shared by every source and device that plays it.
class AudioClip {
public:
    // Throws std::invalid_argument for a rate or channel count out of range, or samples that do not
    // fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // Reads a WAV file into a clip called `name` (the file's path when empty). A missing, unreadable or
    // undecodable file gives null, and `error` says why, naming the file.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file, std::string& error,
                                                    std::string name = {});
    // The same from bytes in memory; `name` is what the clip and its messages are called.
    static std::shared_ptr<const AudioClip> FromWavBytes(std::string name, std::string_view bytes, std::string& error);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // In seconds.
    double Length() const { return static_cast<double>(FrameCount()) / _sampleRate; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

}  // namespace Runtime
