/*
 * Answers questions about the daily calendar from remote values with built-in defaults, the
 * player's statistics and a day stamp kept on the device. The methods here store no answers, so a
 * result can change between calls when a remote value, a statistic or the day changes.
 * `IsUnlocked`, `GetPastMonthsAvailable` and `ShouldShowBreadcrumb` build on the simpler getters.
 * `SetPrefsButtonTapTimestamp` writes the stamp that `ShouldShowBreadcrumb` later compares with
 * today's.
 */
#include "dailydeal/CalendarService.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "dailydeal/DailyDealCalendar.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "rules/values/IStatistics.h"
#include "runtime/json/JsonError.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

namespace {

std::string Lower(std::string text) {
    // `std::tolower` is undefined for negative values other than EOF, and a plain `char` may be
    // negative, hence the cast to `unsigned char` first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

CalendarService::CalendarService(std::shared_ptr<IDebug> debug, std::shared_ptr<IStatistics> statistics,
                                 std::shared_ptr<IDailyDealRemoteValues> remote)
    : _debug(std::move(debug)), _statistics(std::move(statistics)), _remote(std::move(remote)) {
    // Tests the members, because the parameters have already been moved from. The other methods
    // rely on this and dereference all three without checking.
    if (!_debug || !_statistics || !_remote)
        throw std::invalid_argument("CalendarService needs a logger, the statistics and the remote values");
}

std::optional<std::vector<std::int32_t>> CalendarService::ParseIntList(const std::string& text,
                                                                       std::string_view variable, IDebug* debug) {
    try {
        // An empty list parses successfully and is not the same as a failure, so callers must
        // check the length before they index into the result.
        return JsonExtensions::FromJson<std::vector<std::int32_t>>(text, variable);
    } catch (const Runtime::JsonError& error) {
        if (debug)
            debug->LogError("The remote list \"" + std::string(variable) + "\" is not a list of integers (" +
                                error.what() + "): " + text,
                            LogCategory);
        return std::nullopt;
    }
}

std::int32_t CalendarService::GetUnlockRound() { return _remote->GetInt("dailyCalendar.roundUnlocked", 1); }
std::int32_t CalendarService::GetUnlockLevel() { return _remote->GetInt("dailyCalendar.levelUnlock", 2); }
bool CalendarService::UsesLevelUnlock() { return _remote->GetBool("dailyCalendar.useLevelUnlock", false); }

bool CalendarService::IsUnlocked() {
    // One criterion applies at a time: with level unlock on, the round count is ignored, and the
    // other way round. With the defaults, level 2 unlocks in the first case and one lifetime round
    // in the second.
    if (UsesLevelUnlock()) return _statistics->Get("level") >= GetUnlockLevel();
    return _statistics->Get("lifetimeRoundCount") >= GetUnlockRound();
}

Runtime::DateTime CalendarService::GetFeatureReleaseDate() {
    const std::string text = _remote->GetString("dailyCalendar.releaseDate", "2024-03-19");
    // Reduced to its day, so that a time of day in the remote text plays no part in the month
    // count.
    if (auto parsed = Runtime::DateTime::TryParseIso8601(text)) return DailyDealCalendar::DayOf(*parsed);
    return Runtime::DateTime();
}

Runtime::DateTime CalendarService::GetFeatureUnlockDate() {
    // A fixed date in local time, independent of the remote release date above.
    return Runtime::DateTime(2024, 2, 1, 0, 0, 0, Runtime::DateTimeKind::Local);
}

std::int32_t CalendarService::GetFutureMonthsAvailable() {
    return _remote->GetInt("dailyCalendar.monthAvailabilityFuture", 1);
}

std::int32_t CalendarService::GetPastMonthsAvailable() {
    const std::string variable = "dailyCalendar.monthAvailabilityPast";
    // The list holds two caps, chosen by how often the calendar has been viewed: counts 0 and 1
    // use the first, 2 and above the second.
    const std::size_t entry = _statistics->Get("calendarViewCount") < 2 ? 0 : 1;
    auto caps = ParseIntList(_remote->GetString(variable, std::string(DefaultMonthAvailabilityPast)), variable,
                             _debug.get());
    // A list can parse and still be too short: "[3]" has size 1, which serves entry 0 but not
    // entry 1. It is then dropped as a whole, and the default list answers instead.
    if (caps && caps->size() <= entry) {
        _debug->LogError("The remote list \"" + variable + "\" has no entry " + std::to_string(entry) +
                             "; the default " + std::string(DefaultMonthAvailabilityPast) + " answers",
                         LogCategory);
        caps.reset();
    }
    // Reached after a parse failure or a short list. The default text must itself parse and hold
    // two entries, because its result is used below without another check.
    if (!caps) caps = ParseIntList(std::string(DefaultMonthAvailabilityPast), variable, _debug.get());
    const std::int32_t cap = caps->at(entry);
    const Runtime::DateTime today = DailyDealCalendar::Today();
    const std::int32_t sinceRelease = DailyDealCalendar::MonthsBetween(GetFeatureReleaseDate(), today);
    // A negative cap means no cap, and the calendar never reaches back past the release. With 8
    // months since release, a cap of 3 gives 3, a cap of 12 gives 8 and a cap of -1 gives 8.
    return cap < 0 ? sinceRelease : std::min(cap, sinceRelease);
}

std::int32_t CalendarService::GetTrophyCountPerMonth() { return _remote->GetInt("dailyCalendar.trophyCount", 3); }
bool CalendarService::IsDailyCalendarActive() { return _remote->GetBool("dailyCalendar.active", false); }

std::int32_t CalendarService::GetNewSessionDisplayThreshold() {
    return _remote->GetInt("dailyCalendar.newSessionDisplayThreshold", -1);
}

std::string CalendarService::GetActionButtonMode() {
    return Lower(_remote->GetString("dailyCalendar.actionButtonMode", "calendar"));
}

std::string CalendarService::GetCalendarEngagementStrategy() {
    // Lower-cased so that the comparison in `ShouldShowBreadcrumb` matches however the remote
    // value is capitalised: "Breadcrumb" works as well as "breadcrumb".
    return Lower(_remote->GetString("dailyCalendar.engagementStrategy", "off"));
}

bool CalendarService::ShouldShowBreadcrumb() {
    // A tap hides the breadcrumb for the rest of that day only: once today's stamp differs from
    // the stored one, it can show again.
    return IsDailyCalendarActive() && IsUnlocked() && GetCalendarEngagementStrategy() == "breadcrumb" &&
           GetPrefsButtonTapTimestamp() != GetTodayTimestamp();
}

std::string CalendarService::GetPrefsButtonTapTimestamp() {
    return Runtime::KeyValueStore::Shared().GetString(ButtonTapKey);
}

void CalendarService::SetPrefsButtonTapTimestamp() {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetString(ButtonTapKey, GetTodayTimestamp());
    store.Save();
}

// The stamp stands for a whole day, so repeated taps on one day store the same text. Reading and
// writing must both use this format, or the comparison for the breadcrumb would never match.
std::string CalendarService::GetTodayTimestamp() { return DailyDealCalendar::DayStamp(DailyDealCalendar::Today()); }

}  // namespace Tarnwick
