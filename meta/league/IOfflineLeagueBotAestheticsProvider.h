#pragma once

#include "meta/league/IOfflineLeagueStorage.h"
#include "rules/data/OfflineLeagueData.h"

namespace Tarnwick {

// Gives a new league bot its name and avatar.
class IOfflineLeagueBotAestheticsProvider {
public:
    virtual ~IOfflineLeagueBotAestheticsProvider() = default;

    // Sets `name` and `displayDataName`.
    virtual void SetupAestheticsForBot(IOfflineLeagueStorage::StoredOfflineLeagueParticipant& participant,
                                       const OfflineLeagueData& leagueData) = 0;
};

}  // namespace Tarnwick
