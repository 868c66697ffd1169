/*
 * Reads the league, its display rows and the player's name for the league screens, and hands back
 * an empty or null result where data is missing. No state is kept here: services are looked up
 * through GameSystems on each call and may be absent. The ladder, another tier's participants and
 * the day's rank change are asked for only once IsActive holds, and the first two are also wrapped
 * so that an exception becomes a log entry.
 */
#include "meta/leagues/LeagueReads.h"

#include <exception>

#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/core/GameSystems.h"
#include "foundation/platform/LoggerFallback.h"
#include "rules/data/IGameData.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades::LeagueReads {

std::shared_ptr<IOfflineLeague> League() { return GameSystems::TryGet<IOfflineLeague>(); }

std::vector<OfflineLeagueParticipant> Participants(const IOfflineLeague& league, const OfflineLeagueTier& tier) {
    // Without a running league the `tier` argument is ignored: the current tier's participants
    // come back whichever tier was asked for.
    if (!league.IsActive()) return league.GetCurrentTierParticipants();
    try {
        return league.GetParticipants(tier.name);
    } catch (const std::exception& e) {
        LogError("the participants of tier " + tier.name + " could not be read: " + e.what());
        return {};
    }
}

std::vector<OfflineLeagueTier> Tiers(const IOfflineLeague& league) {
    // Which tiers are locked depends on the player's tier: before a league there is no ladder.
    if (!league.IsActive()) return {};
    // A failed read and a league that is not running both come back as an empty list; only the log
    // tells them apart.
    try {
        return league.GetLeagueTiers();
    } catch (const std::exception& e) {
        LogError(std::string("the league's tiers could not be read: ") + e.what());
        return {};
    }
}

std::int32_t RankChangeForToday(const IOfflineLeague& league) {
    return league.IsActive() ? league.GetRankChangeForToday() : 0;
}

std::shared_ptr<const OfflineLeagueTierDisplayData> TierDisplay(const std::string& tierName) {
    std::shared_ptr<const EngineDisplayData> row;
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const OfflineLeagueTierDisplayData> display;
    // A missing service, an unknown name and a row of another kind all leave `display` null, so
    // the one check below covers the three cases.
    if (gameData && gameData->TryGetData<EngineDisplayData>(tierName, row))
        display = row->scriptableObject.As<OfflineLeagueTierDisplayData>();
    if (!display) LoggerFallback::LogError("could not find display data for: " + tierName, "");
    return display;
}

std::shared_ptr<const GenericDisplayData> AvatarDisplay(const std::string& displayDataName, const std::string& who) {
    std::shared_ptr<const EngineDisplayData> row;
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const GenericDisplayData> display;
    if (gameData && gameData->TryGetData<EngineDisplayData>(displayDataName, row))
        display = row->scriptableObject.As<GenericDisplayData>();
    if (!display) LogError("could not find display data for: " + who);
    return display;
}

std::string TierTitle(const OfflineLeagueTierDisplayData* display, const std::string& tierName) {
    // The null that TierDisplay returns for a missing row can be passed straight in.
    if (!display) return tierName;
    if (!display->displayNameLocKey.empty()) return LocalizationManager::Localize(display->displayNameLocKey);
    return display->displayName.empty() ? tierName : display->displayName;
}

std::string PlayerName() {
    auto profile = GameSystems::TryGet<Actions::IPlayerProfileName>();
    if (!profile) return {};
    return profile->PlayerName().value_or(std::string());
}

void LogError(const std::string& text) { LoggerFallback::LogError(text, LogCategory); }

}  // namespace Tarnwick::Spades::LeagueReads
