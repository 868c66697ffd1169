#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeagueParticipant.h"
#include "meta/league/OfflineLeagueTier.h"
#include "rules/display/EngineDisplayData.h"

namespace Tarnwick {
class OfflineLeague;
}

namespace Tarnwick::Spades {

// What the league screens read of the league beyond the game's interface: the tier list, the zones and
// the season's size are the league service's own. A league that is not the service (a game without the
// meta-game) answers as a league with nothing in it.
namespace LeagueReads {

inline constexpr const char* LogCategory = "OfflineLeague";

std::shared_ptr<IOfflineLeague> League();
const OfflineLeague* Service(const IOfflineLeague* league);

// The participants of that tier in rank order; the player's tier when the league cannot tell tiers apart.
std::vector<OfflineLeagueParticipant> Participants(const IOfflineLeague& league, const OfflineLeagueTier& tier);
std::vector<OfflineLeagueTier> Tiers(const IOfflineLeague& league);
std::int32_t DemotionZone(const IOfflineLeague& league);
std::int32_t TierPlayerCount(const IOfflineLeague& league);
bool IsLastTier(const IOfflineLeague& league, std::int32_t tierNumber);
bool IncrementalTiersActive(const IOfflineLeague& league);
std::int32_t IncrementalTiersCap(const IOfflineLeague& league);
std::int32_t RankChangeForToday(const IOfflineLeague& league);
bool IsStreakWidgetActiveLadderLeaderboard(const IOfflineLeague& league);

// The display rows the data names; null (after the error "could not find display data for: " + `who`)
// when the name is empty or has no row of that kind.
std::shared_ptr<const OfflineLeagueTierDisplayData> TierDisplay(const std::string& tierName);
std::shared_ptr<const GenericDisplayData> AvatarDisplay(const std::string& displayDataName, const std::string& who);
// The tier's shown name: its localized entry, else the row's plain name, else the tier's own name.
std::string TierTitle(const OfflineLeagueTierDisplayData* display, const std::string& tierName);

// The player's own name from the one name source; none while the player has not chosen one.
std::string PlayerName();

void LogError(const std::string& text);

}  // namespace LeagueReads

}  // namespace Tarnwick::Spades
