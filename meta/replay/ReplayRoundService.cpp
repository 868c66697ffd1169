/*
 * Answers the questions around replaying a lost round by reading remote variables, the win streak
 * statistic and a stored flag at each call, so nothing is cached here and a changed value counts
 * from the next call. Starting a replay only posts a notification; marking it as pending is a
 * separate call to SetLoadState, which IsLoadReplayRound later checks.
 */
#include "meta/replay/ReplayRoundService.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "engine/decks/DeckCustomHighCards.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "meta/league/OfflineLeagueWinStreak.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

ReplayRoundService::ReplayRoundService(std::shared_ptr<IDebug> debug,
                                       std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                                       std::shared_ptr<IOfflineLeague> offlineLeague,
                                       std::shared_ptr<IStatistics> statistics)
    : _debug(std::move(debug)),
      _remote(std::move(remote)),
      _offlineLeagueService(std::move(offlineLeague)),
      _statistics(std::move(statistics)) {
    // The methods below use the services without null checks, so a missing one has to be refused
    // here.
    if (!_debug || !_remote || !_offlineLeagueService || !_statistics)
        throw std::invalid_argument("ReplayRoundService is missing one of its services");
}

bool ReplayRoundService::GetReplayRoundActive() const { return _remote->GetBool(std::string(ActiveVariable), false); }

bool ReplayRoundService::CanShowReplayRoundPopup() const {
    // More than 1 means a streak of 2 or longer; a streak of 1 gets no offer.
    return _statistics->Get(OfflineLeagueWinStreak::StreakStatistic) > 1;
}

BoostButtonStyle ReplayRoundService::GetButtonStyle() const {
    const std::string text = _remote->GetString(std::string(ButtonStyleVariable), "Regular");
    // A number that no style has reads as no style, like a name that none has.
    const auto parsed = Runtime::EnumParse<BoostButtonStyle>(text, true);
    // Parsing accepts a bare number even when no style has it, so the name is checked too: \"1\"
    // gives Timed, while \"7\" parses but has no name and gives Regular.
    if (!parsed || !Runtime::EnumName(*parsed)) return BoostButtonStyle::Regular;
    return *parsed;
}

float ReplayRoundService::GetTimedButtonDuration() const {
    return static_cast<float>(_remote->GetDouble(std::string(ButtonDurationVariable), DefaultButtonDuration));
}

std::int32_t ReplayRoundService::GetMinimalHvCards() const {
    const std::int32_t count = _remote->GetInt(std::string(HighValueCardCountVariable), DefaultHighValueCardCount);
    // Only -1 is translated to 0; other values go to the deck as configured.
    return count == -1 ? 0 : count;
}

void ReplayRoundService::StartReplayRound(ContextPtr context) {
    NotificationManager::Post(this, std::string(TriggeredNotification), std::move(context));
}

// Builds a new deck at each call, with the minimum read at that moment, so two calls do not share
// a deck.
std::shared_ptr<Spades::IDeck> ReplayRoundService::GetDeck() const {
    const std::int32_t minimum = GetMinimalHvCards();
    auto deck = std::make_shared<Spades::DeckCustomHighCards>(minimum);
    _debug->Log(fmt::format("new deck set for replay round with a minimum of: {} high value cards", minimum), Tag);
    return deck;
}

// The feature switch is checked along with the flag, so a replay left pending is ignored while the
// feature is off, though its flag stays stored.
bool ReplayRoundService::IsLoadReplayRound() const { return GetReplayRoundActive() && GetLoadState() > 0; }

void ReplayRoundService::SetLoadState(std::int32_t value) {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(ReplayRoundTriggeredKey, value);
    // Without this save, a pending replay could be lost if the process ended before the store was
    // next written.
    store.Save();
}

std::int32_t ReplayRoundService::GetLoadState() const {
    // A store that has no flag yet reads as 0, which means no replay is pending.
    return Runtime::KeyValueStore::Shared().GetInt(ReplayRoundTriggeredKey, 0);
}

}  // namespace Tarnwick
