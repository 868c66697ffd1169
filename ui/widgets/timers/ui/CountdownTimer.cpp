/*
 * Shows the time left until a UTC finish time as hours, minutes and seconds in the text component
 * of its own object. SetTimeRemaining fixes the finish time and enables the timer; Update then
 * derives the remainder from the wall clock until it reaches zero and the timer disables itself.
 */
#include "ui/widgets/timers/ui/CountdownTimer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/scene/GameObject.h"
#include "runtime/time/WallClock.h"
#include "ui/widgets/CompositeFormat.h"
#include "ui/widgets/timers/WholeSeconds.h"

namespace Tarnwick::UI {

using Spades::CompositeFormat;

Runtime::TimeSpan CountdownTimer::TimeRemaining() const {
    return finishTime - Runtime::WallClock::Current()->UtcNow();
}

void CountdownTimer::SetTimeRemaining(Runtime::TimeSpan value) {
    finishTime = Runtime::WallClock::Current()->UtcNow() + value;
    timerEnabled = true;
}

void CountdownTimer::Awake() {
    _countLabel = GetComponent<Runtime::Text>();
}

void CountdownTimer::Update() {
    if (!timerEnabled) return;
    const Runtime::TimeSpan remaining = TimeRemaining();
    std::string text;
    if (remaining.Ticks() > 0) {
        const int wholeSeconds = Tarnwick::Spades::WholeSecondsLeft(remaining);
        // Skips formatting while the whole-second count is unchanged.
        if (wholeSeconds == _lastValue) return;
        _lastValue = wholeSeconds;
        // Hours are the total, not the hour of the day: 25 h 1 min 1 s shows 25:01:01.
        text = CompositeFormat::Format(formatTimePatternDefault,
                                       {remaining.Ticks() / Runtime::TimeSpan::TicksPerHour,
                                        std::int64_t{remaining.Minutes()}, std::int64_t{remaining.Seconds()}});
    } else {
        // Literal zeros, because the remainder may already be negative by this frame.
        text = CompositeFormat::Format(formatTimePatternDefault, {std::int64_t{0}, std::int64_t{0}, std::int64_t{0}});
        timerEnabled = false;
    }
    if (Runtime::Text* label = _countLabel.Get(); label && label->GetText() != text) label->SetText(text);
}

}  // namespace Tarnwick::UI
