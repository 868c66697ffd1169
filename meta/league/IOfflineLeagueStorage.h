#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonError.h"
#include "runtime/time/DateTime.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

// Where the league's season lives between launches.
class IOfflineLeagueStorage {
public:
    // A bot's score band. `count` is the number of bands and is never given to a bot.
    enum class Difficulty { easy = 0, mid = 1, hard = 2, count = 3 };

    // One participant of some tier, bot or player.
    struct StoredOfflineLeagueParticipant {
        std::string name;
        std::int64_t score = 0;
        std::string displayDataName = "missing";
        bool isPlayer = false;
        std::int32_t tier = 1;
        Difficulty difficulty = Difficulty::easy;
        std::string accumulationType = "none";

        std::shared_ptr<StoredOfflineLeagueParticipant> Clone() const {
            return std::make_shared<StoredOfflineLeagueParticipant>(*this);
        }
        bool operator==(const StoredOfflineLeagueParticipant&) const = default;
    };

    // The whole season. A new record is the unopened first (beginner) season.
    struct StoredOfflineLeague {
        Runtime::DateTime startTimeStamp;
        Runtime::DateTime lastPlayerRankChange;
        std::int32_t previousPlayerRank = 0;
        bool isOpen = false;
        std::int32_t currentSize = 10;
        std::int32_t currentPromotionZone = 3;
        std::int32_t currentDemotionZone = 4;
        bool currentCached = false;
        bool isFirstUserBegginerLeague = true;
        // Every tier's participants, in the order they joined. The league's tier lists share these objects.
        std::vector<std::shared_ptr<StoredOfflineLeagueParticipant>> participants;
        // The increment level a close has decided and not yet seen written: set in the same save that
        // closes the season and written again (it is a level, not a step) whenever a closed season is
        // loaded, so a process killed between the two writes neither loses nor repeats the step.
        std::optional<std::string> closeIncrementTier;
        std::int32_t closeIncrementLevel = 0;

        bool operator==(const StoredOfflineLeague& other) const;
    };

    virtual ~IOfflineLeagueStorage() = default;

    virtual Runtime::Task<StoredOfflineLeague> Load() = 0;
    virtual void Save(const StoredOfflineLeague& storedData) = 0;
};

inline bool IOfflineLeagueStorage::StoredOfflineLeague::operator==(const StoredOfflineLeague& other) const {
    if (participants.size() != other.participants.size()) return false;
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const auto& a = participants[i];
        const auto& b = other.participants[i];
        if ((a == nullptr) != (b == nullptr) || (a && !(*a == *b))) return false;
    }
    return startTimeStamp == other.startTimeStamp && startTimeStamp.Kind() == other.startTimeStamp.Kind() &&
           lastPlayerRankChange == other.lastPlayerRankChange &&
           lastPlayerRankChange.Kind() == other.lastPlayerRankChange.Kind() &&
           previousPlayerRank == other.previousPlayerRank && isOpen == other.isOpen &&
           currentSize == other.currentSize && currentPromotionZone == other.currentPromotionZone &&
           currentDemotionZone == other.currentDemotionZone && currentCached == other.currentCached &&
           isFirstUserBegginerLeague == other.isFirstUserBegginerLeague &&
           closeIncrementTier == other.closeIncrementTier && closeIncrementLevel == other.closeIncrementLevel;
}

// Stored date-times carry at most the digits they need: "2026-12-27T00:00:00+01:00",
// "2026-12-27T10:30:00.25Z". The minimum date is left out like any other zero value.
struct OfflineLeagueDateTimeConverter {
    Runtime::DateTime Read(const nlohmann::ordered_json& token) const;
    bool Write(nlohmann::ordered_json& out, const Runtime::DateTime& value) const;
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::IOfflineLeagueStorage::Difficulty, "Tarnwick.IOfflineLeagueStorage.Difficulty", easy, mid,
                   hard, count)

namespace Tarnwick {

RUNTIME_JSON_MEMBERS(IOfflineLeagueStorage::StoredOfflineLeagueParticipant, (name, "name"), (score, "score"),
                     (displayDataName, "displayDataName"), (isPlayer, "isPlayer"), (tier, "tier"),
                     (difficulty, "difficulty"), (accumulationType, "accumulationType"))

RUNTIME_JSON_MEMBERS(IOfflineLeagueStorage::StoredOfflineLeague,
                     (startTimeStamp, "startTimeStamp", Runtime::JsonWith(OfflineLeagueDateTimeConverter{})),
                     (lastPlayerRankChange, "lastPlayerRankChange",
                      Runtime::JsonWith(OfflineLeagueDateTimeConverter{})),
                     (previousPlayerRank, "previousPlayerRank"), (isOpen, "isOpen"), (currentSize, "currentSize"),
                     (currentPromotionZone, "currentPromotionZone"), (currentDemotionZone, "currentDemotionZone"),
                     (currentCached, "currentCached"), (isFirstUserBegginerLeague, "isFirstUserBegginerLeague"),
                     (participants, "participants"), (closeIncrementTier, "closeIncrementTier"),
                     (closeIncrementLevel, "closeIncrementLevel"))

inline Runtime::DateTime OfflineLeagueDateTimeConverter::Read(const nlohmann::ordered_json& token) const {
    if (token.is_string()) {
        if (auto parsed = Runtime::DateTime::TryParseIso8601(token.get_ref<const std::string&>())) return *parsed;
    }
    throw Runtime::JsonError("expected an ISO 8601 date-time, got " + token.dump());
}

inline bool OfflineLeagueDateTimeConverter::Write(nlohmann::ordered_json& out, const Runtime::DateTime& value) const {
    if (value.Ticks() == 0) return false;
    out = value.ToIso8601Trimmed();
    return true;
}

}  // namespace Tarnwick
