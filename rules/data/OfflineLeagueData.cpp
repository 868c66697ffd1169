/*
 * Duplicates a league's tier records one field at a time into a new vector that the caller owns.
 */
#include "rules/data/OfflineLeagueData.h"

namespace Tarnwick {

std::vector<OfflineLeagueTierData> OfflineLeagueData::CopyTiersData() const {
    std::vector<OfflineLeagueTierData> copies;
    copies.reserve(tiers.size());
    for (const OfflineLeagueTierData& tier : tiers) {
        // Starts from the member defaults, so a field added to the tier class must also be
        // assigned below; otherwise copies would carry its default instead of the row's value.
        OfflineLeagueTierData copy;
        copy.number = tier.number;
        copy.name = tier.name;
        copy.easyScoreMin = tier.easyScoreMin;
        copy.easyScoreMax = tier.easyScoreMax;
        copy.midScoreMin = tier.midScoreMin;
        copy.midScoreMax = tier.midScoreMax;
        copy.hardScoreMin = tier.hardScoreMin;
        copy.hardScoreMax = tier.hardScoreMax;
        copy.baseValue = tier.baseValue;
        copy.baseValueOverride = tier.baseValueOverride;
        copies.push_back(std::move(copy));
    }
    return copies;
}

}  // namespace Tarnwick
