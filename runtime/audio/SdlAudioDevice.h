#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/audio/IAudioDevice.h"

struct Mix_Chunk;

namespace Runtime {

// The sound card through SDL_mixer: 44.1 kHz stereo, a few channels kept for music (so that a burst of
// effects never cuts the music off) and the rest for effects and one-shots. When every channel of its
// kind is busy, a new sound takes the one that has played longest. Clips are converted to the card's
// format the first time they play and kept until the device closes. One can be open at a time (SDL_mixer
// has a single output). Main thread only.
class SdlAudioDevice final : public IAudioDevice {
public:
    static constexpr int DefaultChannels = 32;
    static constexpr int MusicChannels = 2;

    // Null when SDL's audio or the mixer cannot start (no sound card, an unknown SDL_AUDIODRIVER, a
    // device already open); `why` then says what failed, naming the driver.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& why, int channels = DefaultChannels);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string Name() const override;
    VoiceId Play(const VoiceRequest& request) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    void SetAllPaused(bool paused) override;

    int ChannelCount() const { return static_cast<int>(_channels.size()); }
    int Frequency() const { return _frequency; }
    int OutputChannels() const { return _outputChannels; }

private:
    struct Channel {
        VoiceId voice = 0;
        bool paused = false;  // by its source, apart from the application's pause
        int volume = -1;
    };
    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // kept alive while its chunk may play
        std::vector<std::uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };

    SdlAudioDevice(int channels, int frequency, std::uint16_t format, int outputChannels);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int ChooseChannel(AudioGroup group) const;
    // The channel that plays the voice now, or -1.
    int ChannelOf(VoiceId voice) const;
    void ApplyVolume(int channel, float gain);

    std::vector<Channel> _channels;
    std::unordered_map<VoiceId, int> _voiceChannels;
    std::unordered_map<const AudioClip*, Converted> _chunks;
    VoiceId _nextId = 1;
    bool _allPaused = false;
    int _frequency;
    std::uint16_t _format;
    int _outputChannels;
};

}  // namespace Runtime
