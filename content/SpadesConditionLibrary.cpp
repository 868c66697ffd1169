/*
 * Fills a table from condition type names to shared condition objects. The base constructor runs
 * first with a logger, a value fetcher and a factory for a second fetcher; the constructor body
 * then adds the game's own entries to the same inherited map. Because both groups end up in one
 * map, listing its keys covers generic and game types alike. The logger is shared by the
 * conditions that are built with it, and the map holds shared ownership of each condition.
 */
#include "content/SpadesConditionLibrary.h"

#include <utility>

#include "content/conditions/CardConditions.h"
#include "content/conditions/ConfigConditions.h"
#include "content/conditions/ScoreConditions.h"
#include "content/conditions/ServiceConditions.h"
#include "content/conditions/TableConditions.h"
#include "engine/ai/ContextValueFetcher.h"
#include "foundation/core/GameSystems.h"

namespace Tarnwick::Conditions {

namespace {

// Passed by address to the base constructor rather than called here, so its signature has to match
// what that constructor accepts. The logger arrives by value, and the move hands this copy on to
// the new fetcher.
std::shared_ptr<IValueFetcher> MakeMoveContextFetcher(std::shared_ptr<IDebug> debug) {
    return std::make_shared<Spades::ContextValueFetcher>(std::move(debug));
}

}  // namespace

// C++ leaves the order of the two lookups open, so when both services are missing either one may
// be the first to fail.
SpadesConditionLibrary::SpadesConditionLibrary()
    : SpadesConditionLibrary(GameSystems::Get<IDebug>(), GameSystems::Get<IValueFetcher>()) {}

// Both pointers are copied into the base, not moved: `contextValueFetcher` is read again in the
// body, and a move here would leave it null for "ExternalContextValue".
SpadesConditionLibrary::SpadesConditionLibrary(std::shared_ptr<IDebug> debug,
                                               std::shared_ptr<IValueFetcher> contextValueFetcher)
    : GenericConditionLibrary(debug, contextValueFetcher, &MakeMoveContextFetcher) {
    // A name added twice keeps the later condition and drops the earlier one without an error, so
    // a new type needs a name not yet in the map.
    const auto add = [this](const char* type, std::shared_ptr<ICondition> condition) {
        _conditionByType.insert_or_assign(type, std::move(condition));
    };
    add("ConfigString", std::make_shared<ConfigString>(_debug));
    add("ConfigBool", std::make_shared<ConfigBool>(_debug));
    add("ConfigInt", std::make_shared<ConfigInt>(_debug));
    add("Inventory", std::make_shared<Conditions::Inventory>(_debug));
    add("VersionCheck", std::make_shared<VersionCheck>(_debug));
    add("LocalRecommendedVersionCheck", std::make_shared<LocalRecommendedVersionCheck>(_debug));
    add("IsLocalPlayer", std::make_shared<IsLocalPlayer>());
    add("IsCardLocalPlayers", std::make_shared<IsCardLocalPlayers>(_debug));
    add("PlayerTeam", std::make_shared<PlayerTeam>());
    add("PlayerSeat", std::make_shared<PlayerSeat>());
    add("TrickCount", std::make_shared<TrickCount>());
    add("IsLead", std::make_shared<IsLead>());
    add("NumTrickCardsInHand", std::make_shared<NumTrickCardsInHand>());
    add("CardSuitMatchTopTrick", std::make_shared<CardSuitMatchTopTrick>());
    add("CardSuit", std::make_shared<CardSuit>());
    add("CardRank", std::make_shared<CardRank>());
    add("TrickDistance", std::make_shared<TrickDistance>());
    add("TrickDistanceTeam", std::make_shared<TrickDistanceTeam>());
    add("TeamScored", std::make_shared<TeamScored>());
    add("TeamScoreTotal", std::make_shared<TeamScoreTotal>());
    add("CardRankVsTrick", std::make_shared<CardRankVsTrick>());
    add("PlayedCardWillStealTrick", std::make_shared<PlayedCardWillStealTrick>());
    add("RandomChance", std::make_shared<RandomChance>());
    add("TextTooltipIsDisplaying", std::make_shared<TextTooltipIsDisplaying>());
    add("PopupShowCountInSession", std::make_shared<PopupShowCountInSession>(_debug));
    add("LastTrickCount", std::make_shared<LastTrickCount>());
    add("RoundOverTeamWinner", std::make_shared<RoundOverTeamWinner>());
    add("TrickWonTotalBidsMinusTricks", std::make_shared<TrickWonTotalBidsMinusTricks>());
    add("TeamBidMinusSoloBid", std::make_shared<TeamBidMinusSoloBid>());
    add("TrickWonOtherTeamBidDistanceVsCardsLeft", std::make_shared<TrickWonOtherTeamBidDistanceVsCardsLeft>());
    add("PopupNameContains", std::make_shared<PopupNameContains>());
    add("CanAttemptInterstitialAd", std::make_shared<CanAttemptInterstitialAd>(_debug));
    add("OnPlayNumWinningCards", std::make_shared<OnPlayNumWinningCards>(_debug));
    // Gets the fetcher given to this constructor, not one made by MakeMoveContextFetcher.
    add("ExternalContextValue", std::make_shared<ExternalContextValue>(contextValueFetcher));
    add("OfflineLeagueIsActive", std::make_shared<OfflineLeagueIsActive>(_debug));
    add("StatisticMinusOne", std::make_shared<StatisticMinusOne>(_debug));
    add("PrefsInt", std::make_shared<PrefsInt>());
    add("NilBidScoreValue", std::make_shared<NilBidScoreValue>(_debug));
    add("PopupCurrentlyShowing", std::make_shared<PopupCurrentlyShowing>(_debug));
    add("RoundOverPlayerTeamBidFailed", std::make_shared<RoundOverPlayerTeamBidFailed>());
    add("CanShowChangeBidLastTrick", std::make_shared<CanShowChangeBidLastTrick>(_debug));
    add("CanShowChangeBidRoundOver", std::make_shared<CanShowChangeBidRoundOver>(_debug));
    add("BannerDisabledByRoundsRequirements", std::make_shared<BannerDisabledByRoundsRequirements>(_debug));
    add("CanShowAutoPlayButton", std::make_shared<CanShowAutoPlayButton>());
}

// Returns a separate, sorted copy of the names, so changing the result leaves the library as it
// was.
std::set<std::string> SpadesConditionLibrary::GetSupportedTypes() const {
    std::set<std::string> types;
    for (const auto& entry : _conditionByType) types.insert(entry.first);
    return types;
}

}  // namespace Tarnwick::Conditions
