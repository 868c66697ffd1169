/*
 * Shows the time left until the next playable day by counting towards a fixed end moment. The
 * service is asked for the remaining span on waking and on each restart; the span becomes a
 * wall-clock end, and Update subtracts the present time from it, so frame times add no drift.
 * Reaching zero stops the count before listeners are told.
 */
#include "dailydeal/window/DailyDealTimer.h"

#include <fmt/format.h>

#include "dailydeal/DailyDealCalendar.h"
#include "foundation/core/GameSystems.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void DailyDealTimer::Awake() {
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { WriteText(); });
    ReadTimeRemaining();
}

void DailyDealTimer::OnDestroy() { _languageChanged.Unsubscribe(); }

void DailyDealTimer::ReadTimeRemaining() {
    timeRemaining = dailyDealService ? dailyDealService->GetTimeSpanUntilEligible() : Runtime::TimeSpan();
    _endsAt = DailyDealCalendar::Now() + timeRemaining;
}

void DailyDealTimer::OnEnable() {
    // Enabling the object again does not restart the count; that takes RestartCountdown.
    if (_started) return;
    _started = true;
    StartCountdown();
}

void DailyDealTimer::StartCountdown() {
    if (timeRemaining.Ticks() <= 0) return;
    isRunning = true;
    WriteText();
}

void DailyDealTimer::RestartCountdown() {
    isRunning = false;
    ReadTimeRemaining();
    StartCountdown();
}

void DailyDealTimer::Update() {
    if (!isRunning) return;
    const Runtime::TimeSpan left = _endsAt - DailyDealCalendar::Now();
    if (left.Ticks() > 0) {
        timeRemaining = left;
        WriteText();
        return;
    }
    timeRemaining = Runtime::TimeSpan();
    // Cleared before the event, so a listener that calls RestartCountdown keeps its new count.
    isRunning = false;
    WriteText();
    _countdownEnded.Invoke();
}

std::string DailyDealTimer::FormatTime(Runtime::TimeSpan span) {
    // Whole seconds are cut, not rounded: 0.9 s left already reads 00:00:00 while the count still
    // runs.
    std::int64_t seconds = span.Ticks() / Runtime::TimeSpan::TicksPerSecond;
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void DailyDealTimer::WriteText() {
    if (Runtime::Text* text = timerText.Get()) text->SetText(iconString + FormatTime(timeRemaining));
}

}  // namespace Tarnwick::Spades
