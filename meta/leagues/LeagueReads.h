#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeagueParticipant.h"
#include "meta/league/OfflineLeagueTier.h"
#include "rules/display/EngineDisplayData.h"

namespace Tarnwick::Spades {

// What the league screens read of the league and its display rows, with the guards they share: the
// ladder and the tiers' lists only while a league runs, a league that cannot read them logged.
namespace LeagueReads {

inline constexpr const char* LogCategory = "OfflineLeague";

std::shared_ptr<IOfflineLeague> League();

// The participants of that tier in rank order; the player's tier when no league is running. A tier the
// league cannot read is logged and shows nobody.
std::vector<OfflineLeagueParticipant> Participants(const IOfflineLeague& league, const OfflineLeagueTier& tier);
// The ladder; none before the player has a league, or when the league cannot read it (logged).
std::vector<OfflineLeagueTier> Tiers(const IOfflineLeague& league);
// The player's move since the day began; 0 while no league runs.
std::int32_t RankChangeForToday(const IOfflineLeague& league);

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
