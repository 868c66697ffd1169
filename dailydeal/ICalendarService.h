/*
 * Abstract set of questions about the calendar's unlocking, month range, trophies and prompts,
 * answered by value so callers hold nothing of the implementation's.
 */
#pragma once

#include <cstdint>
#include <string>

#include "runtime/time/DateTime.h"

namespace Tarnwick {

// Whether and how the daily calendar is offered. Every answer reads remote configuration afresh.
class ICalendarService {
public:
    virtual ~ICalendarService() = default;

    // Answers are not fixed between calls, so code that needs one consistent value through a
    // decision should ask once and keep the result.
    virtual std::int32_t GetUnlockRound() = 0;
    virtual std::int32_t GetUnlockLevel() = 0;
    virtual bool UsesLevelUnlock() = 0;
    virtual bool IsUnlocked() = 0;
    virtual Runtime::DateTime GetFeatureReleaseDate() = 0;
    virtual Runtime::DateTime GetFeatureUnlockDate() = 0;
    virtual std::int32_t GetFutureMonthsAvailable() = 0;
    virtual std::int32_t GetPastMonthsAvailable() = 0;
    virtual std::int32_t GetTrophyCountPerMonth() = 0;
    virtual bool IsDailyCalendarActive() = 0;
    virtual std::int32_t GetNewSessionDisplayThreshold() = 0;
    virtual std::string GetActionButtonMode() = 0;
    virtual std::string GetCalendarEngagementStrategy() = 0;
    virtual bool ShouldShowBreadcrumb() = 0;
    virtual std::string GetPrefsButtonTapTimestamp() = 0;
    // Takes no argument: the caller decides when to record a tap, and the implementation supplies
    // the timestamp.
    virtual void SetPrefsButtonTapTimestamp() = 0;
    virtual std::string GetTodayTimestamp() = 0;
};

}  // namespace Tarnwick
