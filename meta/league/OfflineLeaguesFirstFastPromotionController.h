#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "meta/league/IOfflineLeagueStorage.h"
#include "rules/data/OfflineLeagueData.h"

class IDebug;

namespace Tarnwick {

// Lets the remote configuration make an installation's first (beginner) season smaller and easier:
// its own size and zones, and its own score table for the first tier.
class OfflineLeaguesFirstFastPromotionController {
public:
    // Throws std::invalid_argument for a missing service.
    OfflineLeaguesFirstFastPromotionController(std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                                               std::shared_ptr<IDebug> debug);

    // At league start-up, with the league's first tier row.
    void Initialize(const OfflineLeagueTierData& offlineLeagueTierData);
    // The league's own tier rows, from which the beginner rows are made (after Initialize).
    void SetLeagueTiers(const std::vector<OfflineLeagueTierData>& tiers);
    // When a season opens: sets the beginner season's size and zones and says whether it did.
    bool OverrideBeginnerIfNeeded(IOfflineLeagueStorage::StoredOfflineLeague& storedOfflineLeague,
                                  const OfflineLeagueData& offlineLeagueData) const;
    // The tier rows with the beginner first tier, while the switch is on during the beginner season;
    // none otherwise (the league's own rows apply).
    const std::vector<OfflineLeagueTierData>* OverrideBeginnerTier(
        const IOfflineLeagueStorage::StoredOfflineLeague& storedOfflineLeague) const;
    // When a season closes: the beginner season's size and zones are not kept for the next one.
    void ResetLeagueCashedIfNeeded(IOfflineLeagueStorage::StoredOfflineLeague& storedOfflineLeague) const;

    // The remote first tier with `row`'s number and base-value override; `row` itself (after logging)
    // when the text is empty or does not read.
    OfflineLeagueTierData GetOverrideBeginnerScore(const OfflineLeagueTierData& row) const;

private:
    bool SwitchOn() const;

    std::shared_ptr<const IOfflineLeagueRemoteValues> _remote;
    std::shared_ptr<IDebug> _debug;
    bool _begginerFtueOvirridesActive = false;
    std::optional<OfflineLeagueTierData> _cachedBeginnerTierDataOverride;
    // The league's tiers with the first replaced.
    std::vector<OfflineLeagueTierData> _beginnerTiers;
};

}  // namespace Tarnwick
