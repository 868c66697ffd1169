/*
 * Feeds WAV files built in memory to the reader and checks both sides of its contract: the
 * supported formats come out as 16-bit samples with channel count and rate kept, and broken or
 * unsupported files give no result and an error text naming the reason. The last test covers the
 * clip built on top of such data, its length and the shapes its constructor refuses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/WavReader.h"
#include "tests/runtime/audio/AudioTestSupport.h"

namespace {

using Runtime::PcmData;
using Runtime::WavReader;
using AudioTest::WavBuilder;

// Takes byte values from 0 to 255, zeros included, which would end a plain string literal early.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

TEST(WavReaderTest, ReadsEveryPcmWidthAndFloatIntoSixteenBits) {
    struct Case {
        const char* what;
        WavBuilder wav;
        std::vector<std::int16_t> expected;
    };
    WavBuilder pcm16;
    pcm16.data = WavBuilder::Samples16({0, 1000, -32768, 32767});
    WavBuilder pcm8;
    pcm8.bits = 8;
    pcm8.channels = 2;
    // 8-bit samples are unsigned with silence at 128, so a value v becomes (v - 128) * 256: 255
    // gives 127 * 256 = 32512 and 129 gives 256.
    pcm8.data = Bytes({0, 128, 255, 129});
    WavBuilder pcm24;
    pcm24.bits = 24;
    // Bytes are stored lowest first, and the upper 16 bits are kept: 00 34 12 is 0x123400 and
    // becomes 0x1234. Three FF bytes are -1 and stay -1, which shows that the sign is carried
    // over.
    pcm24.data = Bytes({0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF});
    WavBuilder pcm32;
    pcm32.bits = 32;
    pcm32.data = Bytes({0x00, 0x00, 0x00, 0x80, 0x78, 0x56, 0x34, 0x12});
    WavBuilder floats;
    floats.tag = 3;
    floats.bits = 32;
    // Floats are scaled by 32767, so 0.5 gives 16383.5, rounded to 16384. 4.0 is out of range and
    // is held at 32767, and NaN turns into silence.
    for (const float f : {1.0f, -1.0f, 0.5f, 4.0f, std::nanf("")}) {
        char raw[4];
        std::memcpy(raw, &f, 4);
        floats.data.append(raw, 4);
    }
    WavBuilder extensible;
    // The main format tag now only says that an extension follows; the reader has to take the real
    // format, PCM, from there.
    extensible.extensible = true;
    extensible.channels = 2;
    extensible.data = WavBuilder::Samples16({7, -7});
    // Chunks the reader does not know, one of odd length (padded), and a partial last frame.
    WavBuilder padded;
    padded.before = WavBuilder::Chunk("JUNK", "abc");
    padded.between = WavBuilder::Chunk("LIST", "INFOx");
    // Five bytes hold two whole mono samples, and the odd byte left over is dropped without an
    // error.
    padded.data = WavBuilder::Samples16({5, 6}) + "\x01";

    const Case cases[] = {
        {"16-bit", pcm16, {0, 1000, -32768, 32767}},
        {"8-bit stereo", pcm8, {-32768, 0, 32512, 256}},
        {"24-bit", pcm24, {0x1234, -1}},
        {"32-bit", pcm32, {-32768, 0x1234}},
        {"float", floats, {32767, -32767, 16384, 32767, 0}},
        {"extensible", extensible, {7, -7}},
        {"unknown chunks", padded, {5, 6}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto pcm = WavReader::Decode(c.wav.Build(), error);
        ASSERT_TRUE(pcm) << c.what << ": " << error;
        EXPECT_EQ(pcm->samples, c.expected) << c.what;
        EXPECT_EQ(pcm->channels, c.wav.channels) << c.what;
        EXPECT_EQ(pcm->sampleRate, 22050) << c.what;
    }
}

TEST(WavReaderTest, RefusesBrokenFilesSayingWhy) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Starts from a valid file with four samples and applies one change, so that the change alone
    // is the reason for the refusal.
    const auto with = [](auto change) {
        WavBuilder wav;
        wav.data = WavBuilder::Samples16({1, 2, 3, 4});
        change(wav);
        return wav.Build();
    };
    std::string truncated = with([](WavBuilder&) {});
    // The data chunk still announces 8 bytes, but only 5 are left.
    truncated.resize(truncated.size() - 3);
    const std::string shortFormat("RIFF\x14\0\0\0WAVEfmt \x04\0\0\0abcd", 24);
    // Some files break more than one rule, and the expected text fixes which is reported. With no
    // channels the block size is 0 as well, yet the channel count must be named; the 4-bit file
    // also has block size 0 and must be refused for its format.
    const Case cases[] = {
        {"empty", "", "not a RIFF WAVE"},
        {"other RIFF", std::string("RIFF\4\0\0\0AVI ", 12), "not a RIFF WAVE"},
        {"text", "hello, this is not a sound at all", "not a RIFF WAVE"},
        {"truncated data", truncated, "runs past the end"},
        {"no format", with([](WavBuilder& w) { w.withFormat = false; }), "no format chunk"},
        {"short format", shortFormat, "too short"},
        {"no data", with([](WavBuilder& w) { w.withData = false; }), "no data chunk"},
        {"no samples", with([](WavBuilder& w) { w.data.clear(); }), "no samples"},
        {"compressed", with([](WavBuilder& w) { w.tag = 2; w.bits = 4; }), "unsupported sample format"},
        {"12-bit", with([](WavBuilder& w) { w.bits = 12; }), "unsupported sample format"},
        {"64-bit float", with([](WavBuilder& w) { w.tag = 3; w.bits = 64; }), "unsupported sample format"},
        {"six channels", with([](WavBuilder& w) { w.channels = 6; }), "6 channels"},
        {"no channels", with([](WavBuilder& w) { w.channels = 0; }), "0 channels"},
        {"rate 0", with([](WavBuilder& w) { w.rate = 0; }), "sample rate"},
        {"huge rate", with([](WavBuilder& w) { w.rate = 0xFFFFFFFF; }), "sample rate"},
        {"block size", with([](WavBuilder& w) { w.blockAlign = 3; }), "block size"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavReader::Decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipTest, KnowsItsLengthAndRefusesImpossibleShapes) {
    const Runtime::AudioClip stereo("Stereo", 44100, 2, std::vector<std::int16_t>(44100, 0));
    // A frame holds one sample for each channel: 44100 samples in stereo are 22050 frames, which
    // last 22050 / 44100 = 0.5 s.
    EXPECT_EQ(stereo.FrameCount(), 22050u);
    EXPECT_DOUBLE_EQ(stereo.Length(), 0.5);
    // Three samples cannot be split into whole stereo frames.
    EXPECT_THROW(Runtime::AudioClip("Odd", 44100, 2, std::vector<std::int16_t>(3, 0)), std::invalid_argument);
    EXPECT_THROW(Runtime::AudioClip("Slow", 10, 1, {}), std::invalid_argument);
    EXPECT_THROW(Runtime::AudioClip("Wide", 44100, 3, {}), std::invalid_argument);

    std::string error;
    EXPECT_EQ(Runtime::AudioClip::FromWavBytes("Named", "junk", error), nullptr);
    // The error carries the clip's name, so a log line tells which sound could not be read.
    EXPECT_NE(error.find("\"Named\""), std::string::npos) << error;
}

}  // namespace
