#include "meta/leagues/LeagueReads.h"

#include <exception>

#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/core/GameSystems.h"
#include "foundation/platform/LoggerFallback.h"
#include "meta/league/OfflineLeague.h"
#include "rules/data/IGameData.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades::LeagueReads {

std::shared_ptr<IOfflineLeague> League() { return GameSystems::TryGet<IOfflineLeague>(); }

const OfflineLeague* Service(const IOfflineLeague* league) { return dynamic_cast<const OfflineLeague*>(league); }

std::vector<OfflineLeagueParticipant> Participants(const IOfflineLeague& league, const OfflineLeagueTier& tier) {
    if (const auto* service = Service(&league); service && league.IsActive()) {
        try {
            return service->GetParticipants(tier.name);
        } catch (const std::exception& e) {
            LogError("the participants of tier " + tier.name + " could not be read: " + e.what());
            return {};
        }
    }
    return league.GetCurrentTierParticipants();
}

std::vector<OfflineLeagueTier> Tiers(const IOfflineLeague& league) {
    // Which tiers are locked depends on the player's tier: before a league there is no ladder.
    const auto* service = Service(&league);
    if (!service || !league.IsActive()) return {};
    try {
        return service->GetLeagueTiers();
    } catch (const std::exception& e) {
        LogError(std::string("the league's tiers could not be read: ") + e.what());
        return {};
    }
}

std::int32_t DemotionZone(const IOfflineLeague& league) {
    const auto* service = Service(&league);
    return service ? service->GetDemotionZone() : 0;
}

std::int32_t TierPlayerCount(const IOfflineLeague& league) {
    const auto* service = Service(&league);
    return service ? service->GetTierPlayerCount() : static_cast<std::int32_t>(league.GetCurrentTierParticipants().size());
}

bool IsLastTier(const IOfflineLeague& league, std::int32_t tierNumber) {
    const auto* service = Service(&league);
    return service && service->IsLastTier(tierNumber);
}

bool IncrementalTiersActive(const IOfflineLeague& league) {
    const auto* service = Service(&league);
    return service && service->GetIncrementalTiersActive();
}

std::int32_t IncrementalTiersCap(const IOfflineLeague& league) {
    const auto* service = Service(&league);
    return service ? service->GetIncrementalTiersCap() : -1;
}

std::int32_t RankChangeForToday(const IOfflineLeague& league) {
    const auto* service = Service(&league);
    return service && league.IsActive() ? service->GetRankChangeForToday() : 0;
}

bool IsStreakWidgetActiveLadderLeaderboard(const IOfflineLeague& league) {
    const auto* service = Service(&league);
    return service && service->IsStreakWidgetActiveLadderLeaderboard();
}

std::shared_ptr<const OfflineLeagueTierDisplayData> TierDisplay(const std::string& tierName) {
    std::shared_ptr<const EngineDisplayData> row;
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const OfflineLeagueTierDisplayData> display;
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
