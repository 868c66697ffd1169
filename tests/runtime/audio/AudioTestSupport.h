#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace AudioTest {

// A quiet tone of the given length, mono at 24 kHz (a whole number of samples to a 1/60 s frame, so that
// clips end on frame boundaries).
inline std::shared_ptr<const Runtime::AudioClip> Tone(std::string name, double seconds, int rate = 24000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(3000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    return std::make_shared<const Runtime::AudioClip>(std::move(name), rate, 1, std::move(samples));
}

// Builds WAV files byte by byte, broken ones included.
struct WavBuilder {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
    bool extensible = false;
    std::string before;   // chunks before "fmt "
    std::string between;  // chunks between "fmt " and "data"
    std::string data;
    bool withFormat = true;
    bool withData = true;

    static void U16(std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    static void U32(std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    static std::string Chunk(const std::string& id, const std::string& body) {
        std::string out = id;
        U32(out, static_cast<std::uint32_t>(body.size()));
        out += body;
        if (body.size() % 2) out += '\0';
        return out;
    }
    static std::string Samples16(const std::vector<std::int16_t>& samples) {
        std::string out;
        for (const auto s : samples) U16(out, static_cast<std::uint16_t>(s));
        return out;
    }

    std::string Build() const {
        std::string format;
        U16(format, extensible ? 0xFFFE : tag);
        U16(format, channels);
        U32(format, rate);
        const auto align = static_cast<std::uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8);
        U32(format, rate * align);
        U16(format, align);
        U16(format, bits);
        if (extensible) {
            U16(format, 22);
            U16(format, bits);
            U32(format, channels == 1 ? 0x4 : 0x3);
            U16(format, tag);
            format += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        }
        std::string body = "WAVE" + before;
        if (withFormat) body += Chunk("fmt ", format);
        body += between;
        if (withData) body += Chunk("data", data);
        std::string out = "RIFF";
        U32(out, static_cast<std::uint32_t>(body.size()));
        return out + body;
    }
};

// A headless loop with a scene, its audio system on the null device, and a source to play with. Frames
// last 1/60 s.
class AudioFixture : public testing::Test {
protected:
    AudioFixture() {
        loop.Scenes().CreateScene("Test");
        audio.SeedRandom(7);
    }

    Runtime::AudioSource& NewSource(Runtime::AudioGroup group = Runtime::AudioGroup::SFX, std::string name = "source") {
        auto& source = Runtime::GameObject::Create(std::move(name)).AddComponent<Runtime::AudioSource>();
        source.SetGroup(group);
        return source;
    }
    Runtime::NullAudioDevice& Device() { return *audio.RecordingDevice(); }
    std::vector<Runtime::NullAudioDevice::Record> Records(Runtime::NullAudioDevice::RecordKind kind) {
        return Device().Records(kind);
    }
    // The gain of the only active voice playing `clip`; fails the test when there is not exactly one.
    float GainOf(const std::string& clip) {
        float gain = -1;
        int found = 0;
        for (const auto& voice : Device().ActiveVoices())
            if (voice.clip->Name() == clip) {
                gain = voice.gain;
                ++found;
            }
        EXPECT_EQ(found, 1) << "voices of " << clip;
        return gain;
    }

    Runtime::FrameLoop loop;
    Runtime::AudioSystem& audio = loop.Extension<Runtime::AudioSystem>();
};

}  // namespace AudioTest
