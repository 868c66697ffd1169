#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/json/JsonError.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/time/DateTime.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

// The state of one calendar day. Value 6 has two names; stored texts may carry either.
enum class DayState : std::int32_t {
    NotEligibleRegularStamp = 0,   // won on a later day than its own
    NotEligibleJeweledStamp = 1,   // won on its own day
    PresentDayNotStamped = 2,
    PresentDayRegularStamped = 3,
    PresentDayJeweledStamped = 4,
    FutureNotEligible = 5,
    PastEligible = 6,
    Default = 6,
};

// The stamp of a won deal: jeweled exactly when the deal was won on its own day.
enum class StampType : std::int32_t { Regular = 0, Jeweled = 1 };

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::DayState, "Tarnwick.DayState", NotEligibleRegularStamp, NotEligibleJeweledStamp,
                   PresentDayNotStamped, PresentDayRegularStamped, PresentDayJeweledStamped, FutureNotEligible,
                   PastEligible, Default)
RUNTIME_ENUM_NAMES(Tarnwick::StampType, "Tarnwick.StampType", Regular, Jeweled)

namespace Tarnwick {

// The record of one day's deal, keyed in the stored table by `gameId`.
struct DailyDealGameData {
    static constexpr std::int32_t UnsetBidTarget = std::numeric_limits<std::int32_t>::min();
    static constexpr std::string_view BidMetEventName = "PostAnnouncementBidMet";
    static constexpr std::string_view RoundOverEventName = "PostAnnoucementRoundOver";
    static constexpr std::string_view DeckIdPrefix = "DailyDealDeck_";

    Runtime::DateTime dateTime;  // the day, at midnight
    DayState dayState = DayState::NotEligibleRegularStamp;
    std::string gameId;          // "yyyy-MM-dd"
    std::string gameDeckId;      // "DailyDealDeck_" + gameId
    bool completionStatus = false;
    std::string evaluationEventName;
    std::int32_t bidTarget = 0;
    std::int32_t attempts = 0;

    bool HasBidTarget() const { return bidTarget != UnsetBidTarget; }
    bool operator==(const DailyDealGameData&) const = default;
};

// Stored date-times carry only the digits they need ("2024-05-03T00:00:00+02:00"); the zero date is
// left out like any other default.
struct DailyDealDateTimeConverter {
    Runtime::DateTime Read(const nlohmann::ordered_json& token) const {
        if (token.is_string()) {
            if (auto parsed = Runtime::DateTime::TryParseIso8601(token.get_ref<const std::string&>())) return *parsed;
        }
        throw Runtime::JsonError("expected an ISO 8601 date-time, got " + token.dump());
    }
    bool Write(nlohmann::ordered_json& out, const Runtime::DateTime& value) const {
        if (value.Ticks() == 0) return false;
        out = value.ToIso8601Trimmed();
        return true;
    }
};

// A day state by name (either name of value 6, any letter case) or by number; a number outside the
// members would index the calendar's pictures out of range, so it is refused like a bad name.
struct DayStateConverter {
    DayState Read(const nlohmann::ordered_json& token) const {
        if (token.is_string()) {
            if (auto value = Runtime::EnumParse<DayState>(token.get_ref<const std::string&>(), true)) {
                if (Runtime::EnumName(*value)) return *value;
            }
        } else if (token.is_number_integer()) {
            const auto number = token.get<std::int64_t>();
            if (number >= 0 && number <= static_cast<std::int64_t>(DayState::PastEligible))
                return static_cast<DayState>(number);
        }
        throw Runtime::JsonError("expected a day state, got " + token.dump());
    }
    bool Write(nlohmann::ordered_json& out, const DayState& value) const {
        if (value == DayState::NotEligibleRegularStamp) return false;
        out = std::string(Runtime::EnumName(value).value_or("PastEligible"));
        return true;
    }
};


RUNTIME_JSON_MEMBERS(DailyDealGameData, (dateTime, "dateTime", Runtime::JsonWith(DailyDealDateTimeConverter{})),
                     (dayState, "dayState", Runtime::JsonWith(DayStateConverter{})), (gameId, "gameId"),
                     (gameDeckId, "gameDeckId"), (completionStatus, "completionStatus"),
                     (evaluationEventName, "evaluationEventName"), (bidTarget, "bidTarget"), (attempts, "attempts"))

}  // namespace Tarnwick
