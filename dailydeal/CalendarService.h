#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "dailydeal/ICalendarService.h"
#include "dailydeal/IDailyDealRemoteValues.h"
#include "foundation/core/IDebug.h"

namespace Tarnwick {


class IStatistics;

// The calendar's feature switches, unlock rule, month range and advertising, from remote
// configuration, three statistics and the day the calendar button was last tapped. Today is read from
// the wall clock at each question, so a session that runs past midnight sees the new day. Main thread.
class CalendarService final : public ICalendarService {
public:
    static constexpr std::string_view LogCategory = "DailyDealService";
    static constexpr std::string_view ButtonTapKey = "lastCalendarButtonTapDate";
    // Without a remote list the calendar shows one past month before its second view and three after.
    static constexpr std::string_view DefaultMonthAvailabilityPast = "[1,3]";

    CalendarService(std::shared_ptr<IDebug> debug, std::shared_ptr<IStatistics> statistics,
                    std::shared_ptr<IDailyDealRemoteValues> remote);

    std::int32_t GetUnlockRound() override;
    std::int32_t GetUnlockLevel() override;
    bool UsesLevelUnlock() override;
    bool IsUnlocked() override;
    // "dailyCalendar.releaseDate"; text that is not a date gives the zero date.
    Runtime::DateTime GetFeatureReleaseDate() override;
    Runtime::DateTime GetFeatureUnlockDate() override;  // 1 February 2024, local midnight
    std::int32_t GetFutureMonthsAvailable() override;
    // The cap of the remote list (entry 0 before the second calendar view, entry 1 from then on; a
    // negative cap means none) within the months since release. A list that does not read, or is too
    // short for the entry asked, is logged and the default list answers.
    std::int32_t GetPastMonthsAvailable() override;
    std::int32_t GetTrophyCountPerMonth() override;
    bool IsDailyCalendarActive() override;
    std::int32_t GetNewSessionDisplayThreshold() override;
    std::string GetActionButtonMode() override;           // lower-cased
    std::string GetCalendarEngagementStrategy() override;  // lower-cased
    bool ShouldShowBreadcrumb() override;
    std::string GetPrefsButtonTapTimestamp() override;
    void SetPrefsButtonTapTimestamp() override;
    std::string GetTodayTimestamp() override;  // today, "yyyyMMdd"

    // A JSON list of integers; none when the text is not one (logged under the variable's name).
    static std::optional<std::vector<std::int32_t>> ParseIntList(const std::string& text, std::string_view variable,
                                                                 IDebug* debug);

private:
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<IDailyDealRemoteValues> _remote;
};

}  // namespace Tarnwick
