/*
 * Simulates playback by arithmetic on a clock supplied from outside, and writes what happens into
 * a history. Each voice keeps its start time and the time it has spent held, from which its end is
 * worked out whenever it is asked about. A voice that has run out stays in the map until Update or
 * Stop removes it and records its end, so queries test for the end themselves.
 */
#include "runtime/audio/NullAudioDevice.h"

#include "runtime/audio/AudioClip.h"

namespace Runtime {

NullAudioDevice::NullAudioDevice(MomentSource now) : _now(std::move(now)) {}

AudioMoment NullAudioDevice::Now() const { return _now ? _now() : AudioMoment{}; }

VoiceId NullAudioDevice::Play(const VoiceRequest& request) {
    if (!request.clip) return 0;
    const AudioMoment now = Now();
    State state;
    state.voice = Voice{_nextId++, request.clip, request.group, request.gain, request.loop, false, now};
    state.startSeconds = now.seconds;
    // A voice started during the application's pause is held from its first moment, so none of its
    // length is used up before the resume.
    if (_allPaused) Hold(state, true, now.seconds);
    const VoiceId id = state.voice.id;
    Append(RecordKind::Play, state.voice);
    _voices.emplace(id, std::move(state));
    return id;
}

void NullAudioDevice::SetGain(VoiceId voice, float gain) {
    const auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.voice.gain = gain;
}

void NullAudioDevice::Stop(VoiceId voice) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    const double now = Now().seconds;
    // A voice that ran out before anyone noticed is recorded as ended, not as stopped.
    if (Ended(it->second, now)) {
        Append(RecordKind::End, it->second.voice);
    } else {
        Append(RecordKind::Stop, it->second.voice);
    }
    _voices.erase(it);
}

void NullAudioDevice::SetPaused(VoiceId voice, bool paused) {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.voice.paused == paused) return;
    State& state = it->second;
    const double now = Now().seconds;
    if (Ended(state, now)) return;
    state.voice.paused = paused;
    // Resuming one voice during the application's pause clears its own flag but leaves its clock
    // held.
    Hold(state, paused || _allPaused, now);
    Append(paused ? RecordKind::Pause : RecordKind::Resume, state.voice);
}

bool NullAudioDevice::IsActive(VoiceId voice) const {
    const auto it = _voices.find(voice);
    return it != _voices.end() && !Ended(it->second, Now().seconds);
}

void NullAudioDevice::SetAllPaused(bool paused) {
    if (_allPaused == paused) return;
    const double now = Now().seconds;
    // Voices that ran out before the pause end there, not after it.
    Update();
    _allPaused = paused;
    // On resume, voices paused one by one stay held.
    for (auto& [id, state] : _voices) Hold(state, paused || state.voice.paused, now);
    Record record;
    record.kind = paused ? RecordKind::PauseAll : RecordKind::ResumeAll;
    record.at = Now();
    _history.push_back(std::move(record));
}

void NullAudioDevice::Update() {
    const double now = Now().seconds;
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (Ended(it->second, now)) {
            Append(RecordKind::End, it->second.voice);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<NullAudioDevice::Record> NullAudioDevice::Records(RecordKind kind) const {
    std::vector<Record> out;
    for (const auto& record : _history)
        if (record.kind == kind) out.push_back(record);
    return out;
}

std::vector<NullAudioDevice::Voice> NullAudioDevice::ActiveVoices() const {
    std::vector<Voice> out;
    const double now = Now().seconds;
    for (const auto& [id, state] : _voices)
        if (!Ended(state, now)) out.push_back(state.voice);
    return out;
}

// The pointer leads into the map, whose nodes do not move when other voices come and go; it is
// valid until this voice is removed.
const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || Ended(it->second, Now().seconds)) return nullptr;
    return &it->second.voice;
}

// Asking for the state already set changes nothing, so overlapping pauses count once. Held from 11
// s to 14 s, a voice gains 3 held seconds.
void NullAudioDevice::Hold(State& state, bool held, double now) {
    if (state.held == held) return;
    if (held) {
        state.heldSince = now;
    } else {
        state.heldSeconds += now - state.heldSince;
    }
    state.held = held;
}

// Compares the time played with the clip's length. A 2 s clip started at 10 s and held from 11 s
// to 14 s has played 14.5 - 10 - 3 = 1.5 s at 14.5 s and ends at 15 s. During the hold, the time
// since heldSince is taken off as well, so the played time stands still.
bool NullAudioDevice::Ended(const State& state, double now) const {
    if (state.voice.loop || !_now) return false;
    const double held = state.heldSeconds + (state.held ? now - state.heldSince : 0.0);
    return now - state.startSeconds - held >= state.voice.clip->Length();
}

void NullAudioDevice::Append(RecordKind kind, const Voice& voice) {
    _history.push_back(Record{kind, voice.id, voice.clip ? voice.clip->Name() : std::string(), voice.group, voice.gain,
                              voice.loop, Now()});
}

}  // namespace Runtime
