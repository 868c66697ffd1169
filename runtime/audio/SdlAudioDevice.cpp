/*
 * Plays voices on SDL_mixer's numbered channels. Play converts a clip to the output's format on
 * first use, picks a channel from the range of its group, and ties a fresh voice id to that
 * channel. Later calls go from the id back to the channel, and an id whose channel has gone to a
 * newer voice finds nothing. The application's pause and a voice's own pause are kept apart, so
 * that ending one does not undo the other. SDL_mixer's output is global to the process, so one
 * device can be open at a time.
 */
#include "runtime/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "runtime/audio/AudioClip.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {

constexpr int OutputFrequency = 44100;
constexpr int OutputChannelCount = 2;
// About 23 ms at 44.1 kHz: short enough that a tap is heard with the touch, long enough not to starve
// on a busy desktop.
constexpr int BufferFrames = 1024;

// Set once Open has succeeded and cleared by the destructor, so a new device can be opened after
// the old one is destroyed.
bool deviceOpen = false;

std::string AskedDriver() {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    // A variable that is set but empty counts as not set.
    return asked && *asked ? asked : "";
}

std::string DriverDescription() {
    const std::string asked = AskedDriver();
    return asked.empty() ? std::string("(SDL's choice)") : "'" + asked + "' (SDL_AUDIODRIVER)";
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& why, int channels) {
    // The channels from MusicChannels up serve the other groups, so at least one must be left for
    // ChooseChannel to return.
    if (channels <= MusicChannels)
        throw std::invalid_argument(
            fmt::format("An audio device needs more than {} channels, not {}", MusicChannels, channels));
    if (deviceOpen) {
        why = "Cannot open the sound card: SDL_mixer's output is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = fmt::format("Cannot open the sound card: the audio driver {} did not start: {}", DriverDescription(),
                          SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(OutputFrequency, AUDIO_S16SYS, OutputChannelCount, BufferFrames) != 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        why = fmt::format("Cannot open the sound card with the audio driver '{}': {}", driver ? driver : "?",
                          Mix_GetError());
        // Undoes the SDL_InitSubSystem above; SDL counts these calls, so each successful start
        // needs its own quit.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = OutputFrequency;
    std::uint16_t format = AUDIO_S16SYS;
    int outputChannels = OutputChannelCount;
    // The output may run at other values than those asked for, and ChunkFor must convert clips to
    // the real ones.
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    Mix_AllocateChannels(channels);
    deviceOpen = true;
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(channels, frequency, format, outputChannels));
}

SdlAudioDevice::SdlAudioDevice(int channels, int frequency, std::uint16_t format, int outputChannels)
    : _channels(static_cast<std::size_t>(channels)),
      _frequency(frequency),
      _format(format),
      _outputChannels(outputChannels) {}

SdlAudioDevice::~SdlAudioDevice() {
    // The mixer reads sample data straight from the buffers in _chunks, so the channels are halted
    // before those are released, and the chunks are freed before the output closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : _chunks) Mix_FreeChunk(converted.chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

std::string SdlAudioDevice::Name() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return fmt::format("SDL ({})", driver ? driver : "?");
}

// Converts a clip once and returns the same chunk from then on. The entry holds the clip as well,
// so its address, which is the key, cannot be reused by another clip while the entry exists. A
// failed conversion is not stored and is tried again at the next Play.
Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (const auto it = _chunks.find(clip.get()); it != _chunks.end()) return it->second.chunk;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(),
                                        _format, static_cast<Uint8>(_outputChannels), _frequency);
    if (built < 0) {
        PlatformLog::Error(fmt::format("Cannot play the sound \"{}\": no conversion to the sound card's format: {}",
                                       clip->Name(), SDL_GetError()));
        return nullptr;
    }
    Converted converted;
    converted.clip = clip;
    const std::size_t bytes = clip->Samples().size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer must have room for the largest intermediate size. Going
    // from 22050 Hz mono to 44100 Hz stereo, both 16-bit, 2,000 bytes grow to about 8,000.
    converted.data.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted.data.data(), clip->Samples().data(), bytes);
    std::size_t length = bytes;
    // A result of 0 means that the formats already match, and the copied samples are used as they
    // are.
    if (built == 1) {
        cvt.buf = converted.data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            PlatformLog::Error(fmt::format("Cannot play the sound \"{}\": converting it for the sound card failed: {}",
                                           clip->Name(), SDL_GetError()));
            return nullptr;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    converted.data.resize(length);
    // The chunk points at this buffer and makes no copy, so the buffer gets its final size first
    // and must not be resized afterwards.
    converted.chunk = Mix_QuickLoad_RAW(converted.data.data(), static_cast<Uint32>(length));
    if (!converted.chunk) {
        PlatformLog::Error(fmt::format("Cannot play the sound \"{}\": {}", clip->Name(), Mix_GetError()));
        return nullptr;
    }
    Mix_Chunk* chunk = converted.chunk;
    // Moving hands the buffer over without copying it, which keeps the chunk's pointer valid.
    _chunks.emplace(clip.get(), std::move(converted));
    return chunk;
}

// Returns the first free channel in the group's range, or else the one with the oldest voice,
// which Play then cuts off. Ids only grow, so the lowest is the oldest: with voices 7, 5 and 9 all
// playing, the channel of 5 is taken. Paused channels count as playing to SDL_mixer and are not
// free.
int SdlAudioDevice::ChooseChannel(AudioGroup group) const {
    const int count = static_cast<int>(_channels.size());
    const int first = group == AudioGroup::Music ? 0 : MusicChannels;
    const int end = group == AudioGroup::Music ? MusicChannels : count;
    const auto voiceOn = [&](int c) { return _channels[static_cast<std::size_t>(c)].voice; };
    int oldest = first;
    for (int c = first; c < end; ++c) {
        if (voiceOn(c) == 0 || Mix_Playing(c) == 0) return c;
        if (voiceOn(c) < voiceOn(oldest)) oldest = c;
    }
    return oldest;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    const auto it = _voiceChannels.find(voice);
    if (it == _voiceChannels.end()) return -1;
    return _channels[static_cast<std::size_t>(it->second)].voice == voice ? it->second : -1;
}

void SdlAudioDevice::ApplyVolume(int channel, float gain) {
    // The card cannot play louder than a chunk's own level, so gains above unity play at unity.
    const float unit = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    // MIX_MAX_VOLUME is 128, so a gain of 0.3 gives 38.4 and is set as 38. Gains that are not
    // finite become silence.
    const int volume = static_cast<int>(std::lround(unit * MIX_MAX_VOLUME));
    Channel& state = _channels[static_cast<std::size_t>(channel)];
    if (state.volume == volume) return;
    state.volume = volume;
    Mix_Volume(channel, volume);
}

VoiceId SdlAudioDevice::Play(const VoiceRequest& request) {
    if (!request.clip || request.clip->FrameCount() == 0) return 0;
    Mix_Chunk* chunk = ChunkFor(request.clip);
    if (!chunk) return 0;
    const int channel = ChooseChannel(request.group);
    Channel& state = _channels[static_cast<std::size_t>(channel)];
    // The earlier voice may have ended by itself or still be sounding. It is halted before the
    // volume changes, so that its tail is not heard at the new sound's gain.
    if (state.voice != 0) {
        _voiceChannels.erase(state.voice);
        Mix_HaltChannel(channel);
    }
    const VoiceId id = _nextId++;
    state.voice = id;
    state.paused = false;
    // Started silent and held when the application is paused, so that not a buffer of it is heard.
    ApplyVolume(channel, _allPaused ? 0.0f : request.gain);
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        PlatformLog::Error(fmt::format("Cannot play the sound \"{}\": {}", request.clip->Name(), Mix_GetError()));
        state.voice = 0;
        return 0;
    }
    if (_allPaused) {
        Mix_Pause(channel);
        // The real gain is set once the channel is held, ready for the resume.
        ApplyVolume(channel, request.gain);
    }
    _voiceChannels[id] = channel;
    return id;
}

void SdlAudioDevice::SetGain(VoiceId voice, float gain) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) ApplyVolume(channel, gain);
}

void SdlAudioDevice::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    _voiceChannels.erase(voice);
    if (channel < 0) return;
    _channels[static_cast<std::size_t>(channel)].voice = 0;
    Mix_HaltChannel(channel);
}

void SdlAudioDevice::SetPaused(VoiceId voice, bool paused) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    // Remembered even during the application's pause, when the channel is left alone; SetAllPaused
    // reads it on resume.
    _channels[static_cast<std::size_t>(channel)].paused = paused;
    if (_allPaused) return;
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

bool SdlAudioDevice::IsActive(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // A voice that ended by itself keeps its channel entry until the channel is reused or the
    // voice is stopped, so the mixer is asked too.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetAllPaused(bool paused) {
    if (_allPaused == paused) return;
    _allPaused = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // Resumes channel by channel, because resuming all at once would also wake the voices that
    // were paused one by one.
    for (std::size_t c = 0; c < _channels.size(); ++c)
        if (_channels[c].voice != 0 && !_channels[c].paused) Mix_Resume(static_cast<int>(c));
}

}  // namespace Runtime
