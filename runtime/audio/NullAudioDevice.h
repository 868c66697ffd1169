#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/audio/IAudioDevice.h"

namespace Runtime {

// When something happened on the null device: the frame and the loop's unscaled time.
struct AudioMoment {
    std::int64_t frame = 0;
    double seconds = 0.0;
};

// The device of headless runs and tests, and the fallback when no sound card opens: it plays nothing,
// but keeps time as a real one would (a voice that is not looped ends once its clip's length has been
// played, paused time not counted) and records what it was asked to do.
class NullAudioDevice final : public IAudioDevice {
public:
    using MomentSource = std::function<AudioMoment()>;

    enum class RecordKind { Play, Stop, End, Pause, Resume, PauseAll, ResumeAll };

    struct Record {
        RecordKind kind = RecordKind::Play;
        // 0 for PauseAll and ResumeAll.
        VoiceId voice = 0;
        std::string clip;
        AudioGroup group = AudioGroup::SFX;
        // The gain the voice had at that moment.
        float gain = 0.0f;
        bool loop = false;
        AudioMoment at;
    };

    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        AudioGroup group = AudioGroup::SFX;
        float gain = 0.0f;
        bool loop = false;
        bool paused = false;
        AudioMoment started;
    };

    // Without a moment source every moment is frame 0 at 0 s (and voices never end by themselves).
    explicit NullAudioDevice(MomentSource now = {});

    std::string Name() const override { return "null"; }
    VoiceId Play(const VoiceRequest& request) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    void SetAllPaused(bool paused) override;
    // Records the voices that ended since the last update.
    void Update() override;

    const std::vector<Record>& History() const { return _history; }
    // The history's records of one kind, in order.
    std::vector<Record> Records(RecordKind kind) const;
    void ClearHistory() { _history.clear(); }
    // The voices still active, oldest first (ended ones are dropped at the next update or query).
    std::vector<Voice> ActiveVoices() const;
    // Null when the voice is not active.
    const Voice* Find(VoiceId voice) const;
    bool AllPaused() const { return _allPaused; }

private:
    struct State {
        Voice voice;
        double startSeconds = 0.0;
        double heldSeconds = 0.0;  // paused time before `heldSince`
        bool held = false;         // paused by itself or by the application
        double heldSince = 0.0;
    };

    AudioMoment Now() const;
    void Hold(State& state, bool held, double now);
    bool Ended(const State& state, double now) const;
    void Append(RecordKind kind, const Voice& voice);

    MomentSource _now;
    std::map<VoiceId, State> _voices;
    std::vector<Record> _history;
    VoiceId _nextId = 1;
    bool _allPaused = false;
};

}  // namespace Runtime
