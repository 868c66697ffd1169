/*
 * Counts down to an absolute UTC finish time and writes the time left to up to two labels. Update
 * recomputes the remainder from the wall clock instead of adding up frame times, and formats only
 * when the whole-second count changes. When the time runs out it turns itself off, raises the
 * finished event and shows the finished text. Awake restores the finish time from the key-value
 * store; disabling the component or quitting the application writes it back.
 */
#include "ui/widgets/timers/CountdownTimer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <vector>

#include "foundation/core/PrefsManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "ui/widgets/CompositeFormat.h"
#include "ui/widgets/timers/WholeSeconds.h"

namespace Tarnwick::Spades {

namespace {

Runtime::DateTime UtcNow() {
    return Runtime::WallClock::Current()->UtcNow();
}

// Accepts a decimal number only if it fills the whole text, apart from surrounding blanks and a
// leading plus, neither of which std::from_chars takes by itself. " +42 " gives 42; "42x" gives
// nullopt because parsing stops before the x, and so does a number too large for 64 bits.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void CountdownTimer::Awake() {
    LoadTimer();
}

void CountdownTimer::OnDisable() {
    SaveTimer();
}

void CountdownTimer::OnApplicationQuit() {
    SaveTimer();
}

Runtime::TimeSpan CountdownTimer::TimeRemaining() const {
    return _finishTime - UtcNow();
}

void CountdownTimer::SetTimeRemaining(Runtime::TimeSpan value) {
    _finishTime = UtcNow() + value;
    _disableUpdate = false;
}

// Returns a reference to one of the pattern members and changes nothing, so the result lives only
// as long as this timer.
const std::string& CountdownTimer::SetTimerFormat() const {
    switch (displayTimeType) {
        case DisplayTimeType::DH: return formatTimePatternDayHour;
        case DisplayTimeType::DHHMM: return formatTimePatternDayHourMinute;
        case DisplayTimeType::dhhmm: return formatTimePatternDayHourMinuteSmall;
        default: return formatTimePatternDefault;
    }
}

// The largest unit shown is a total and the smaller ones are remainders. With the initial
// patterns, 1 day 2 h 3 min 4 s reads "01D:02H:03M" for DHHMM but "26:03:04" by default, where the
// days are folded into the hours. HMS has no case of its own and takes the default.
std::string CountdownTimer::DisplayText(Runtime::TimeSpan remaining) const {
    const std::int64_t ticks = remaining.Ticks();
    const std::int64_t totalDays = ticks / Runtime::TimeSpan::TicksPerDay;
    const std::int64_t totalHours = ticks / Runtime::TimeSpan::TicksPerHour;
    const std::int64_t hours = remaining.Hours();
    const std::int64_t minutes = remaining.Minutes();
    const std::int64_t seconds = remaining.Seconds();
    switch (displayTimeType) {
        case DisplayTimeType::DHM:
            // The day-hour pattern with the minutes offered as a third argument it may show.
            return CompositeFormat::Format(formatTimePatternDayHour, {totalDays, hours, minutes});
        case DisplayTimeType::DH: return CompositeFormat::Format(formatTimePatternDayHour, {totalDays, hours});
        case DisplayTimeType::DHHMM:
            return CompositeFormat::Format(formatTimePatternDayHourMinute, {totalDays, hours, minutes});
        case DisplayTimeType::dhhmm:
            return CompositeFormat::Format(formatTimePatternDayHourMinuteSmall, {totalDays, hours, minutes});
        default: return CompositeFormat::Format(formatTimePatternDefault, {totalHours, minutes, seconds});
    }
}

void CountdownTimer::Update() {
    if (_disableUpdate) return;
    const Runtime::TimeSpan remaining = TimeRemaining();
    std::string text;
    if (remaining.Ticks() > 0) {
        const int wholeSeconds = WholeSecondsLeft(remaining);
        // A remainder above zero gives a count of zero or more, so the initial -1 never matches
        // and the first update always formats.
        if (wholeSeconds == _lastValue) return;
        try {
            text = DisplayText(remaining);
        } catch (const std::exception& error) {
            // A broken pattern in the template: said once, and the label keeps what it shows.
            if (!_patternErrorLogged)
                Runtime::PlatformLog::Error("CountdownTimer on '" + GetGameObject().Name() + "': " + error.what());
            _patternErrorLogged = true;
            // Recording the second here too means a failing pattern is tried again once the count
            // changes, not on every frame.
            _lastValue = wholeSeconds;
            return;
        }
        _lastValue = wholeSeconds;
    } else {
        text = _finishedDisplay;
        // Set before the event is raised, so a listener that calls SetTimeRemaining turns the
        // timer back on and this line does not undo it.
        _disableUpdate = true;
        _onCountdownFinished.Invoke();
    }
    WriteLabels(text);
}

void CountdownTimer::WriteLabels(const std::string& text) {
    // The finished event may have destroyed the labels or this timer's object: the references tell.
    for (Runtime::Ref<Runtime::Text>* label : {&countLabel, &countLabelPro}) {
        Runtime::Text* target = label->Get();
        // The comparison avoids setting a label to text it already shows.
        if (target && target->GetText() != text) target->SetText(text);
    }
}

void CountdownTimer::LoadTimer() {
    if (storedTimeKey.empty()) return;
    auto& store = Runtime::KeyValueStore::Shared();
    std::string key = storedTimeKey;
    std::string stored = store.GetString(key, "");
    if (stored.empty() && !legacyStoredTimeKey.empty() && legacyStoredTimeKey != storedTimeKey) {
        // A player who had a countdown kept under the shared key keeps it: it moves to this timer's key,
        // so no other timer can read or overwrite it again.
        stored = store.GetString(legacyStoredTimeKey, "");
        if (!stored.empty()) {
            store.DeleteKey(legacyStoredTimeKey);
            store.SetString(storedTimeKey, stored);
        }
    }
    if (stored.empty()) return;
    const std::optional<std::int64_t> data = ParseDecimal(stored);
    Runtime::DateTime loaded;
    try {
        if (!data) throw std::invalid_argument("not a decimal 64-bit number");
        // Parsing and conversion fail through the same catch, which returns before _finishTime is
        // assigned, so a bad value leaves the current finish time alone.
        loaded = Runtime::DateTime::FromBinary(*data);
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error("CountdownTimer on '" + GetGameObject().Name() + "': the stored \"" + key +
                                    "\" value \"" + stored + "\" is not a finish time (" + error.what() +
                                    "); no countdown is restored");
        return;
    }
    _finishTime = loaded;
    if ((_finishTime - UtcNow()).Ticks() > 0) {
        _disableUpdate = false;
    } else {
        // With updates off, Update returns at once, so a finish time that passed before loading
        // raises no event from there.
        _disableUpdate = true;
        store.DeleteKey(key);
    }
}

void CountdownTimer::SaveTimer() const {
    if (storedTimeKey.empty()) return;
    // Stores the binary form as decimal text, the format LoadTimer parses.
    PrefsManager::Save(storedTimeKey, std::to_string(_finishTime.ToBinary()));
}

}  // namespace Tarnwick::Spades
