/*
 * Answers whether a round is scripted and finds the scripted bid or card in nested maps keyed by
 * game number, round, trick (for cards only) and seat. Each public lookup asks the remote switch
 * first, then settles on a plan, then walks the maps one level at a time, and the first missing
 * level ends the walk with false. The plan is the state the lookups share: whichever of them first
 * finds a passing condition fixes the plan for the others too, whatever their context. The game
 * number and the switch are read again on every lookup.
 */
#include "engine/scripted/OnTheRailsManager.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/board/ISpadesPlayer.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

// Passes the pointer through, so that a service can be checked and stored in one step of an
// initialiser list.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> service, const char* what) {
    if (!service) throw std::invalid_argument(std::string("OnTheRailsManager needs ") + what);
    return service;
}

// Only a whole number counts: the board and the table write these keys as ints.
std::optional<std::int32_t> ReadInt(const Context& context, std::string_view key) {
    const Value* value = context.Find(key);
    if (value == nullptr) return std::nullopt;
    if (std::int32_t number = 0; value->TryCast(number)) return number;
    // A 64-bit value counts only when it fits 32 bits: 5 is accepted, while 3000000000 gives no
    // value instead of wrapping to a negative round or trick.
    if (std::int64_t number = 0; value->TryCast(number) && number >= std::numeric_limits<std::int32_t>::min() &&
                                 number <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(number);
    return std::nullopt;
}

// The seat comes from the player object under "player", not from a number. A missing entry, a
// null, another type or an empty pointer all give no seat, and the bid and card lookups then
// answer false.
std::optional<std::int32_t> ReadSeat(const Context& context) {
    const Value* value = context.Find("player");
    std::shared_ptr<ISpadesPlayer> player;
    if (value == nullptr || value->IsNull() || !value->TryCast(player) || !player) return std::nullopt;
    return player->seat();
}

// Returns a pointer into the map, or null for a missing key, so that nested lookups can be chained
// without copying whole levels. The pointer is good only as long as the map is.
template <class Map, class Key>
const typename Map::mapped_type* Lookup(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

OnTheRailsManager::OnTheRailsManager()
    : OnTheRailsManager(GameSystems::Get<IGameData>(), GameSystems::Get<IConditionSystem>(),
                        GameSystems::Get<RemoteConfigService>(), GameSystems::Get<IStatistics>(),
                        GameSystems::Get<IDebug>()) {}

// The lambda owns a share of the service, which therefore lives as long as the stored reader. Its
// null check runs while the arguments are built, so a missing remote configuration is reported
// before any other missing service.
OnTheRailsManager::OnTheRailsManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IConditionSystem> conditionSystem,
                                     std::shared_ptr<RemoteConfigService> remoteConfigService,
                                     std::shared_ptr<IStatistics> statistics, std::shared_ptr<IDebug> debug)
    : OnTheRailsManager(std::move(gameData), std::move(conditionSystem),
                        [remote = Required(std::move(remoteConfigService), "the remote configuration")](
                            const std::string& name, bool defaultValue) { return remote->GetVariable(name, defaultValue); },
                        std::move(statistics), std::move(debug)) {}

OnTheRailsManager::OnTheRailsManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IConditionSystem> conditionSystem,
                                     RemoteBoolReader remoteBoolReader, std::shared_ptr<IStatistics> statistics,
                                     std::shared_ptr<IDebug> debug)
    : _gameData(Required(std::move(gameData), "the game data")),
      _conditionSystem(Required(std::move(conditionSystem), "a condition system")),
      _remoteBoolReader(std::move(remoteBoolReader)),
      _statistics(Required(std::move(statistics), "the statistics")),
      _debug(Required(std::move(debug), "a logger")) {
    // An empty function would otherwise throw only when the switch is first read.
    if (!_remoteBoolReader) throw std::invalid_argument("OnTheRailsManager needs the remote configuration");
}

// The value is not cached, so a change of the switch takes effect at the next lookup, even when a
// plan has already been kept.
bool OnTheRailsManager::IsActive() const { return _remoteBoolReader(std::string(activeConfigKey), false); }

std::int32_t OnTheRailsManager::CurrentGameNumber() const {
    // The statistic is taken as the count before the current game: 0 gives game 1, and 2 gives
    // game 3.
    return static_cast<std::int32_t>(_statistics->Get("lifetimeGameCount") + 1);
}

const OnTheRailsData* OnTheRailsManager::TryGetCurrentData(const Context& context) {
    // Once a plan is kept, the context no longer matters and no condition is evaluated again. A
    // search that finds nothing is not remembered, so the next lookup searches and warns again.
    if (data) return data.get();
    for (const auto& plan : _gameData->GetAllOfType<OnTheRailsData>()) {
        if (_conditionSystem->Evaluate(plan->condition, context)) {
            // Keeping the shared pointer is what keeps the returned raw pointer, and the map
            // entries the callers reach through it, valid.
            data = plan;
            return data.get();
        }
    }
    _debug->LogWarning(
        "None of the available OnTheRailsData passed conditions, this can happen when ftue.deck configuration variable "
        "is set to a deck not prepared for OnRails");
    return nullptr;
}

bool OnTheRailsManager::IsOnTheRails(const Context& context) {
    if (!IsActive()) return false;
    // The round is read before a plan is sought, so a context without it cannot fix the plan.
    const std::optional<std::int32_t> round = ReadInt(context, "round");
    if (!round) {
        _debug->LogError(
            "OnTheRails asked if it's active without 'round' information in context to evaluate, returning false, "
            "context received:\n" +
            JsonExtensions::ToJsonPretty(context));
        return false;
    }
    const OnTheRailsData* plan = TryGetCurrentData(context);
    if (!plan) return false;
    const std::int32_t game = CurrentGameNumber();
    // The test stops at the round. True therefore does not promise an entry for a given seat or
    // trick, and TryGetBid or TryGetCard can still answer false in the same round.
    if (const auto* rounds = Lookup(plan->cardBySeatByTrickCountByRoundByGame, game); rounds && rounds->contains(*round))
        return true;
    // A round that scripts bids but no cards counts as well.
    const auto* rounds = Lookup(plan->bidBySeatByRoundByGame, game);
    return rounds != nullptr && rounds->contains(*round);
}

bool OnTheRailsManager::TryGetBid(const Context& context, std::int32_t& bidAmount) {
    // Set before the first exit, so every false return leaves 0 and not the caller's old value.
    bidAmount = 0;
    if (!IsActive()) return false;
    const OnTheRailsData* plan = TryGetCurrentData(context);
    if (!plan) return false;
    const std::optional<std::int32_t> round = ReadInt(context, "round");
    const std::optional<std::int32_t> seat = ReadSeat(context);
    // Unlike IsOnTheRails, an incomplete context is not logged here. It may already have fixed the
    // plan, which is chosen above.
    if (!round || !seat) return false;

    // With a lifetime count of 0, round 2 and seat 1, this reads game 1, then round 2, then seat
    // 1. A null at one level carries through to the last test.
    const auto* rounds = Lookup(plan->bidBySeatByRoundByGame, CurrentGameNumber());
    const auto* seats = rounds ? Lookup(*rounds, *round) : nullptr;
    const auto* bid = seats ? Lookup(*seats, *seat) : nullptr;
    if (!bid) return false;
    bidAmount = *bid;
    return true;
}

bool OnTheRailsManager::TryGetCard(const Context& context, Card& cardToPlay) {
    cardToPlay = notFoundCard;
    if (!IsActive()) return false;
    const OnTheRailsData* plan = TryGetCurrentData(context);
    if (!plan) return false;
    const std::optional<std::int32_t> round = ReadInt(context, "round");
    const std::optional<std::int32_t> seat = ReadSeat(context);
    const std::optional<std::int32_t> trickCount = ReadInt(context, "trickCount");
    if (!round || !seat || !trickCount) return false;

    // The trick level lies between round and seat, and the context's "trickCount" is used as its
    // key without an offset: a count of 0 finds the entries under 0.
    const auto* rounds = Lookup(plan->cardBySeatByTrickCountByRoundByGame, CurrentGameNumber());
    const auto* tricks = rounds ? Lookup(*rounds, *round) : nullptr;
    const auto* seats = tricks ? Lookup(*tricks, *trickCount) : nullptr;
    const auto* card = seats ? Lookup(*seats, *seat) : nullptr;
    if (!card) return false;
    cardToPlay = *card;
    return true;
}

}  // namespace Tarnwick::Spades
