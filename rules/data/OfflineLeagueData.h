#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// One tier of a league (a plain record, not a row). The bounds are the bots' score bands.
class OfflineLeagueTierData {
public:
    std::int32_t number = 0;
    std::string name;
    std::int32_t easyScoreMin = 10;
    std::int32_t easyScoreMax = 20;
    std::int32_t midScoreMin = 50;
    std::int32_t midScoreMax = 60;
    std::int32_t hardScoreMin = 90;
    std::int32_t hardScoreMax = 110;
    // Bot scores are whole multiples of it.
    std::int32_t baseValue = 1;
    std::string baseValueOverride;
};

RUNTIME_JSON_MEMBERS(OfflineLeagueTierData, (number, "number"), (name, "name"), (easyScoreMin, "easyScoreMin", 10),
                     (easyScoreMax, "easyScoreMax", 20), (midScoreMin, "midScoreMin", 50),
                     (midScoreMax, "midScoreMax", 60), (hardScoreMin, "hardScoreMin", 90),
                     (hardScoreMax, "hardScoreMax", 110), (baseValue, "baseValue", 1),
                     (baseValueOverride, "baseValueOverride"))

// The caps of a league's bot score bands.
class OfflineLeagueTierCapMultipliers : public DataDefinition {
public:
    std::int32_t easyScoreMin = 0;
    std::int32_t easyScoreMax = 0;
    std::int32_t midScoreMin = 0;
    std::int32_t midScoreMax = 0;
    std::int32_t hardScoreMin = 0;
    std::int32_t hardScoreMax = 0;
};

RUNTIME_JSON_MEMBERS(OfflineLeagueTierCapMultipliers, (name, "name"), (easyScoreMin, "easyScoreMin"),
                     (easyScoreMax, "easyScoreMax"), (midScoreMin, "midScoreMin"), (midScoreMax, "midScoreMax"),
                     (hardScoreMin, "hardScoreMin"), (hardScoreMax, "hardScoreMax"))

// An offline league: its size, length, zones, tiers and bot score caps.
class OfflineLeagueData : public DataDefinition {
public:
    // Grouped-content row whose entries are the generated bots' display names (avatars).
    std::string displayDataGroup;
    // Weighted-content row from which each bot's score type is drawn.
    std::string scoreTypeWeightedName;
    std::int32_t size = 15;
    std::string sizeOverride;
    // Days.
    float duration = 1.0f;
    std::string durationOverride;
    std::int32_t promotionZone = 3;
    std::string promotionOverride;
    std::int32_t demotionZone = 4;
    std::string demotionOverride;
    std::vector<OfflineLeagueTierData> tiers;
    OfflineLeagueTierCapMultipliers cap;

    // Copies of the tiers in order, which the caller may change without touching the row.
    std::vector<OfflineLeagueTierData> CopyTiersData() const;
};

RUNTIME_JSON_MEMBERS(OfflineLeagueData, (name, "name"), (displayDataGroup, "displayDataGroup"),
                     (scoreTypeWeightedName, "scoreTypeWeightedName"), (size, "size", 15),
                     (sizeOverride, "sizeOverride"), (duration, "duration", 1.0f), (durationOverride, "durationOverride"),
                     (promotionZone, "promotionZone", 3), (promotionOverride, "promotionOverride"),
                     (demotionZone, "demotionZone", 4), (demotionOverride, "demotionOverride"), (tiers, "tiers"),
                     (cap, "cap"))

}  // namespace Tarnwick
