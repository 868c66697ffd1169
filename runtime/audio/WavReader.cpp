/*
 * Turns the bytes of a RIFF WAVE file into interleaved 16-bit samples. Decode walks the chunks
 * until it has both a format and a data chunk, checks that format against what Sample can convert,
 * and only then allocates the output and converts sample by sample. Each refusal sets the error
 * text and returns nothing. The helpers build little-endian numbers one byte at a time, so neither
 * the alignment of the input nor the machine's byte order matters.
 */
#include "runtime/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace Runtime {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// Ten minutes of stereo at 48 kHz: far more than any sound of the game, and a bound on what a broken
// header can make us allocate.
constexpr std::size_t MaxSamples = std::size_t{10} * 60 * 48000 * 2;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Scales by 32767, so 1.0 gives 32767 and -1.0 gives -32767. NaN and infinities become silence
// before the clamp, since a NaN would pass through it and has no integer value to round to.
std::int16_t FromFloat(float v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

// Brings one sample to 16 bits. Eight-bit samples are unsigned around 128, so 0 gives -32768 and
// 255 gives 32512. Wider integers keep their top two bytes, which in little-endian order are the
// last ones, hence p + 1 and p + 2. Decode admits just the widths listed here, so the final 0 is a
// fallback.
std::int16_t Sample(const unsigned char* p, const Format& format) {
    switch (format.bits) {
        case 8: return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        case 16: return static_cast<std::int16_t>(U16(p));
        case 24: return static_cast<std::int16_t>(U16(p + 1));
        case 32:
            if (format.tag == FormatFloat) {
                const std::uint32_t bits = U32(p);
                float v;
                std::memcpy(&v, &bits, sizeof v);
                return FromFloat(v);
            }
            return static_cast<std::int16_t>(U16(p + 2));
    }
    return 0;
}

}  // namespace

std::optional<PcmData> WavReader::Decode(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    // The size test comes first, so the comparisons never read past a shorter input.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t at = 12;
    // Stops once both chunks are found, so whatever follows them is not examined. The data chunk
    // may come before the format, because only its place and length are noted here. Fewer than 8
    // bytes left over cannot hold a chunk header and are ignored.
    while (at + 8 <= size && !(format && samples)) {
        const unsigned char* header = data + at;
        const std::size_t length = U32(header + 4);
        const std::size_t bodyAt = at + 8;
        // The loop condition guarantees bodyAt <= size, so this subtraction cannot wrap, while
        // bodyAt + length could where size_t has 32 bits.
        if (length > size - bodyAt) {
            error = fmt::format("the \"{}\" chunk at byte {} runs past the end of the file (truncated?)",
                                std::string(reinterpret_cast<const char*>(header), 4), at);
            return std::nullopt;
        }
        const unsigned char* body = data + bodyAt;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "the format chunk is too short";
                return std::nullopt;
            }
            Format f;
            f.tag = U16(body);
            f.channels = U16(body + 2);
            // Capped to fit an int; a capped rate is then refused by the range check below.
            f.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(body + 4), 0x7FFFFFFF));
            f.blockAlign = U16(body + 12);
            f.bits = U16(body + 14);
            if (f.tag == FormatExtensible) {
                // The real format is the first two bytes of the sub-format identifier.
                if (length < 40) {
                    error = "the extensible format chunk is too short";
                    return std::nullopt;
                }
                f.tag = U16(body + 24);
            }
            format = f;
        } else if (std::memcmp(header, "data", 4) == 0) {
            samples = body;
            sampleBytes = length;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one padding byte, so the
        // walk moves on by 6.
        at = bodyAt + length + (length & 1);
    }
    if (!format) {
        error = "no format chunk";
        return std::nullopt;
    }
    const Format& f = *format;
    const bool integer = f.tag == FormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floating = f.tag == FormatFloat && f.bits == 32;
    if (!integer && !floating) {
        error = fmt::format("unsupported sample format (format tag {}, {} bits); only PCM and 32-bit float are read",
                            f.tag, f.bits);
        return std::nullopt;
    }
    if (f.channels < 1 || f.channels > 2) {
        error = fmt::format("{} channels; only mono and stereo are read", f.channels);
        return std::nullopt;
    }
    if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        error = fmt::format("a sample rate of {} Hz is out of range", f.sampleRate);
        return std::nullopt;
    }
    const int frameBytes = f.channels * (f.bits / 8);
    // The conversion loop steps by the sample width alone, so frames must be tightly packed.
    // Stereo 24-bit needs a block of 6 bytes; the same samples padded to 4 bytes each (a block of
    // 8) are refused.
    if (f.blockAlign != frameBytes) {
        error = fmt::format("a block size of {} bytes does not match {} channel(s) of {} bits", f.blockAlign,
                            f.channels, f.bits);
        return std::nullopt;
    }
    if (!samples) {
        error = "no data chunk";
        return std::nullopt;
    }
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames, that
    // is 4 samples.
    const std::size_t frames = sampleBytes / static_cast<std::size_t>(frameBytes);
    if (frames == 0) {
        error = "no samples";
        return std::nullopt;
    }
    const std::size_t count = frames * static_cast<std::size_t>(f.channels);
    if (count > MaxSamples) {
        error = fmt::format("{} samples is more than a game sound may hold", count);
        return std::nullopt;
    }
    PcmData out;
    out.sampleRate = f.sampleRate;
    out.channels = f.channels;
    out.samples.resize(count);
    const int width = f.bits / 8;
    for (std::size_t i = 0; i < count; ++i) out.samples[i] = Sample(samples + i * static_cast<std::size_t>(width), f);
    return out;
}

}  // namespace Runtime
