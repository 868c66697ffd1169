#include "engine/players/SpadesDataDrivenPlayer.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "content/IFtueService.h"
#include "dailydeal/IDailyDealService.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/cards/CardValue.h"
#include "engine/cards/GameplayModelExtensions.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

namespace {

std::shared_ptr<const DataAIProfile> ProfileOrFallback(std::shared_ptr<const DataAIProfile> profile, std::int32_t seat) {
    if (profile) return profile;
    // A seat without a profile would end the game at its first decision, so it plays the profile every
    // broken configuration falls back to; a profile document without that one still has profiles of
    // its own, and the first of them beats ending the game.
    std::shared_ptr<const DataAIProfile> fallback;
    std::string message;
    if (SpadesAIDataContainer::TryFromName(SpadesDataDrivenPlayer::fallbackProfileName, fallback)) {
        message = fmt::format("SpadesDataDrivenPlayer for seat {} was given no AI profile, playing [{}] instead", seat,
                              SpadesDataDrivenPlayer::fallbackProfileName);
    } else if (const auto& profiles = SpadesAIDataContainer::Profiles(); !profiles.empty()) {
        fallback = profiles.begin()->second;
        message = fmt::format(
            "SpadesDataDrivenPlayer for seat {} was given no AI profile and the fallback profile [{}] does not exist, "
            "playing the first profile [{}] instead",
            seat, SpadesDataDrivenPlayer::fallbackProfileName, profiles.begin()->first);
    } else {
        throw std::invalid_argument(
            fmt::format("SpadesDataDrivenPlayer for seat {} was given no AI profile, and there is no profile to fall back to",
                        seat));
    }
    if (const auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(message);
    else
        Runtime::PlatformLog::Error(message);
    return fallback;
}

std::optional<std::int32_t> ReadInt(const Context& context, std::string_view key) {
    const Value* value = context.Find(key);
    std::int32_t number = 0;
    if (value == nullptr || !value->TryCast(number)) return std::nullopt;
    return number;
}

}  // namespace

SpadesDataDrivenPlayer::SpadesDataDrivenPlayer(std::shared_ptr<const DataAIProfile> profile, std::int32_t seat,
                                               std::int32_t team, std::unique_ptr<IDataDrivenProcessor> processor,
                                               std::shared_ptr<Runtime::Random> generator)
    : _seat(seat),
      _team(team),
      aiProfile(ProfileOrFallback(std::move(profile), seat)),
      dataProcessor(std::move(processor)),
      random(generator ? std::move(generator) : std::make_shared<Runtime::Random>()) {
    if (!dataProcessor) throw std::invalid_argument("SpadesDataDrivenPlayer needs a decision processor");
}

const DataWeight& SpadesDataDrivenPlayer::WeightTree(std::string_view eventName) const {
    const auto found = aiProfile->weightByEvent.find(std::string(eventName));
    if (found == aiProfile->weightByEvent.end())
        throw std::runtime_error("An AI Profile doesn't have [" + std::string(eventName) +
                                 "] event data, doesn't know what to do");
    return found->second;
}

Runtime::Task<std::int32_t> SpadesDataDrivenPlayer::Bid(const std::vector<Card>& hand, std::int32_t minimum,
                                                        std::int32_t maximum, ContextPtr context) {
    const Context empty;
    return Runtime::FromResult(DecideBid(hand, minimum, maximum, context ? *context : empty));
}

Runtime::Task<Card> SpadesDataDrivenPlayer::PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick,
                                                     std::int32_t bidCommitment, std::int32_t tricksWon,
                                                     ContextPtr context) {
    const Context empty;
    return Runtime::FromResult(DecideCard(hand, trick, bidCommitment, tricksWon, context ? *context : empty));
}

Runtime::Task<bool> SpadesDataDrivenPlayer::PromptBlindRound() { return Runtime::FromResult(false); }

void SpadesDataDrivenPlayer::ReportUnplayableScript(const std::string& move) const {
    const std::string message =
        fmt::format("OnTheRails scripted {} for seat {}; the seat decides by its profile instead", move, _seat);
    if (const auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(message);
    else
        Runtime::PlatformLog::Error(message);
}

std::int32_t SpadesDataDrivenPlayer::DecideBid(const std::vector<Card>& hand, std::int32_t minimum,
                                               std::int32_t maximum, const Context& context) {
    std::int32_t scripted = 0;
    if (GameSystems::Get<IOnTheRailsManager>()->TryGetBid(context, scripted)) {
        if (scripted >= minimum && scripted <= maximum) return scripted;
        // The board would end the game over a bid out of bounds (a script written for another deal
        // or rules): the profile bids instead.
        ReportUnplayableScript(fmt::format("bid {}, outside {} to {}", scripted, minimum, maximum));
    }

    weightedChoices.clear();
    moveContext.Clear();
    moveContext.Set("HandCards", hand);
    std::int32_t handStrength = 0;
    std::int32_t spadesStrength = 0;
    std::int32_t highCardCount = 0;
    for (const Card& card : hand) {
        handStrength += card.rank;
        if (card.suit == Suit::Spade) {
            spadesStrength += card.rank;
            if (card.rank > 7) ++highCardCount;
        } else if (card.rank > 11) {
            ++highCardCount;
        }
    }
    moveContext.Set("HandStrength", handStrength);
    moveContext.Set("SpadesStrength", spadesStrength);
    moveContext.Set("HighCardCount", highCardCount);

    if (_seat == partnerSeat &&
        (GameSystems::Get<IFtueService>()->IsFtueOnboardingActive() || GameSystems::Get<IDailyDealService>()->IsActive())) {
        // The forced 1 must still be a bid the board takes: after a partner's 13 (nil allowed) the
        // only bid left is 0, and a 1 there would end the game.
        return std::max(minimum, std::min(1, maximum));
    }

    const DataWeight& tree = WeightTree(bidEventName);
    for (std::int32_t amount = minimum; amount <= maximum; ++amount) {
        moveContext.Set("Amount", amount);
        weightedChoices.emplace_back(dataProcessor->CalculateWeight(tree, moveContext), std::vector<std::int32_t>{amount});
    }
    std::vector<WeightedChoice> candidates = weightedChoices;
    const WeightedChoice chosen = dataProcessor->Choose(candidates, *random, aiProfile->weightThreshold);
    return std::max(minimum, chosen.choices.at(0));
}

Card SpadesDataDrivenPlayer::DecideCard(const std::vector<Card>& hand, const std::vector<Card>& trick,
                                        std::int32_t bidCommitment, std::int32_t tricksWon, const Context& context) {
    Card scripted;
    if (GameSystems::Get<IOnTheRailsManager>()->TryGetCard(context, scripted)) {
        if (std::find(hand.begin(), hand.end(), scripted) != hand.end()) return scripted;
        // A card the seat may not play would end the game: the profile plays instead.
        ReportUnplayableScript("card " + scripted.ToString() + ", not among the playable " +
                               GameplayModelExtensions::ToSmallString(hand));
    }

    weightedChoices.clear();
    // The kept move context must not hold this player once the decision is over, however it ends: the
    // player would own itself and never be freed.
    struct ForgetPlayer {
        Context& context;
        ~ForgetPlayer() {
            if (Value* player = context.Find("player")) *player = Value();
        }
    } forgetPlayer{moveContext};

    // A cleared context keeps its slots, and turn after turn the keys come in the same order, so the
    // refill costs little more than copying the values.
    moveContext.Clear();
    for (const auto& [key, value] : context) moveContext.Set(key, value);

    // The board's "player" is this seat already; the context of a caller without one gets this one.
    const Value* player = context.Find("player");
    std::shared_ptr<ISpadesPlayer> contextPlayer;
    if (player == nullptr || !player->TryCast(contextPlayer) || contextPlayer.get() != this)
        if (auto self = weak_from_this().lock()) moveContext.Set("player", std::shared_ptr<ISpadesPlayer>(std::move(self)));

    moveContext.Set("HandCards", hand);
    moveContext.Set("Trick", trick);
    if (const Value* top = context.Find("topCard")) {
        Card topCard;
        if (top->TryCast(topCard)) moveContext.Set("TopTrick", CardValue(topCard));
    }
    moveContext.Set("BidDistance", bidCommitment - tricksWon);
    const std::optional<std::int32_t> teamBid = ReadInt(context, "teamBid");
    const std::optional<std::int32_t> teamTricks = ReadInt(context, "teamTricks");
    if (teamBid && teamTricks) {
        moveContext.Set("TeamBidDistance", *teamBid - *teamTricks);
        moveContext.Set("AllyBid", *teamBid - bidCommitment);
        moveContext.Set("AllyTricks", *teamTricks - tricksWon);
    }
    if (const Value* config = context.Find("config")) {
        SpadesGameBoardConfig rules;
        if (config->TryCast(rules)) moveContext.Set("BagPenaltyTarget", rules.BagPenaltyTarget());
    }
    if (!hand.empty()) moveContext.Set("Card", CardValue(hand.front()));

    const DataWeight& tree = WeightTree(playCardEventName);
    // The weights line is recorded in debug mode only; a game asks for hundreds of cards, so the text
    // is not built for nothing.
    const bool logWeights = DebugManager::IsDebug();
    std::string log;
    if (logWeights) log = "Card Weights:";
    for (std::size_t i = 0; i < hand.size(); ++i) {
        moveContext.Set("Card", CardValue(hand[i]));
        const float weight = dataProcessor->CalculateWeight(tree, moveContext);
        weightedChoices.emplace_back(weight, std::vector<std::int32_t>{static_cast<std::int32_t>(i)});
        if (logWeights) fmt::format_to(std::back_inserter(log), " {}{}", hand[i].ToString(), FormatGeneral(weight));
    }
    if (logWeights) {
        log += "\nTrick Pile: ";
        log += GameplayModelExtensions::ToSmallString(trick);
        GameSystems::Get<IDebug>()->Log(log, "CPU Play Card");
    }

    const WeightedChoice chosen = dataProcessor->Choose(weightedChoices, *random, aiProfile->weightThreshold);
    return hand.at(static_cast<std::size_t>(chosen.choices.at(0)));
}

}  // namespace Tarnwick::Spades
