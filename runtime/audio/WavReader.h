#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime {

// Decoded sound: 16-bit samples, channels interleaved.
struct PcmData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Reads RIFF WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo, plain or in
// the extensible format. Chunks other than "fmt " and "data" are skipped. Anything else (a compressed
// format, a truncated chunk, no samples) is refused with a message saying what is wrong; bytes are
// never trusted, so any input is safe to hand in.
class WavReader {
public:
    static std::optional<PcmData> Decode(std::string_view bytes, std::string& error);
};

}  // namespace Runtime
