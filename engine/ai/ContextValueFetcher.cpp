/*
 * Converts the facts of a context into whole numbers that weights and conditions can calculate
 * with. The keyed FetchValue routes a card, a hand or a computed difference to its own handling
 * and leaves other keys to MeasureAnyValue, which decides by the stored type. MeasureCard and
 * MeasureCards then apply the measure, reading further facts such as "TopTrick" from the same
 * context. The overload with a number feeds that result through ModifiedValue. Missing facts
 * become default numbers along the way, so callers get no signal apart from a few log lines.
 */
#include "engine/ai/ContextValueFetcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/WholeNumbers.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "rules/values/WholeNumberConversion.h"
#include "runtime/util/SaturatingMath.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::SaturatingAdd;
using Runtime::SaturatingSubtract;

// A stored number is read "as a 32-bit integer": no fact of a move may break the weighing.
std::int64_t ClampToInt32(std::int64_t value) { return ClampToWhole<std::int32_t>(value); }
std::int64_t RoundToInt32(float value) { return RoundToWhole<std::int32_t>(value); }

std::int64_t Truncate(float value) { return TruncateToWhole<std::int64_t>(value); }

// Only true integers count as "the int under" a key; a float or a text does not.
std::optional<std::int64_t> ReadInteger(const Context& context, std::string_view key) {
    // An absent key and a value of another type both give no number. The result keeps its full
    // 64-bit range, unlike an integer measured by MeasureAnyValue, which is clamped.
    const Value* value = context.Find(key);
    if (value == nullptr) return std::nullopt;
    if (std::int32_t number = 0; value->TryCast(number)) return number;
    if (std::int64_t number = 0; value->TryCast(number)) return number;
    return std::nullopt;
}

std::optional<Card> ReadCard(const Context& context, std::string_view key) {
    const Value* value = context.Find(key);
    const Card* card = value == nullptr ? nullptr : value->RecordIf<Card>();
    if (card == nullptr) return std::nullopt;
    return *card;
}

// The stored list itself, not a copy: a move is weighed card by card, and most weights read the hand.
// A null is not a list of cards here.
const std::vector<Card>* ReadCards(const Value* value) {
    // The pointer leads into the context's own value, so it must not outlive that value or be kept
    // past the call.
    return value == nullptr ? nullptr : value->RecordIf<std::vector<Card>>();
}

std::optional<std::int64_t> PlayerTeam(const Context& context) {
    const Value* value = context.Find("player");
    std::shared_ptr<ISpadesPlayer> player;
    // An absent key, a null, another type and an empty pointer all end as "no team", so callers
    // need one test before comparing sides.
    if (value == nullptr || value->IsNull() || !value->TryCast(player) || !player) return std::nullopt;
    return player->team();
}

// These names serve twice: as measures in IsSuitMeasure and as the stem of the "SuitStrength"
// keys. Changing one changes both lookups.
std::string_view SuitName(Suit suit) {
    switch (suit) {
        case Suit::Diamond: return "Diamond";
        case Suit::Club: return "Club";
        case Suit::Heart: return "Heart";
        case Suit::Spade: return "Spade";
    }
    return {};
}

// Writes `suit` on a match and leaves it untouched otherwise, so read it after a true result.
bool IsSuitMeasure(std::string_view measure, Suit& suit) {
    for (Suit candidate : {Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade}) {
        if (measure == SuitName(candidate)) {
            suit = candidate;
            return true;
        }
    }
    return false;
}

// Tens, face cards and aces all count 10.
std::int32_t CappedRank(const Card& card) { return std::min(card.rank, 10); }

}  // namespace

ContextValueFetcher::ContextValueFetcher(std::shared_ptr<IDebug> logger) : debug(std::move(logger)) {
    if (!debug) throw std::invalid_argument("ContextValueFetcher needs a logger");
}

std::int64_t ContextValueFetcher::FetchValue(std::string_view contextKey, const Context& context,
                                             std::string_view measure) {
    // "Card" and "HandCards" must be caught before the general path: there a card would measure 1
    // whatever its rank, and a hand entry that is not a card list would measure 1 instead of 0.
    if (contextKey == "Card") {
        const std::optional<Card> card = ReadCard(context, contextKey);
        if (!card) {
            debug->Log("Context Fetcher lookin' for a 'Card' that the Move Context didn't have, key: " +
                           std::string(contextKey),
                       debugCategory);
            return 0;
        }
        return MeasureCard(*card, context, measure);
    }
    if (contextKey == "HandCards") {
        const std::vector<Card>* cards = ReadCards(context.Find(contextKey));
        return cards ? MeasureCards(*cards, context, measure) : 0;
    }
    // A key computed from two other facts rather than stored: a "HighCardCount" of 5 and an
    // "Amount" of 3 give 2, and the result may be negative. The measure plays no part.
    if (contextKey == "HighCardAmountDiff") {
        const std::optional<std::int64_t> highCards = ReadInteger(context, "HighCardCount");
        const std::optional<std::int64_t> amount = ReadInteger(context, "Amount");
        return highCards && amount ? *highCards - *amount : 0;
    }
    return MeasureAnyValue(contextKey, context, measure);
}

std::int64_t ContextValueFetcher::MeasureAnyValue(std::string_view contextKey, const Context& context,
                                                  std::string_view measure) const {
    const Value* value = context.Find(contextKey);
    if (value == nullptr) return 0;
    switch (value->Kind()) {
        // The key is present although its value is null, so it counts as 1; an absent key has
        // already returned 0.
        case ValueKind::Null: return 1;
        case ValueKind::Int32: {
            std::int32_t number = 0;
            value->TryCast(number);
            return number;
        }
        case ValueKind::Int64: {
            std::int64_t number = 0;
            value->TryCast(number);
            // A stored 5000000000 becomes 2147483647.
            return ClampToInt32(number);
        }
        case ValueKind::Float: {
            float number = 0.0f;
            value->TryCast(number);
            return RoundToInt32(number);
        }
        case ValueKind::Bool: {
            bool flag = false;
            value->TryCast(flag);
            return flag ? 1 : 0;
        }
        case ValueKind::Record:
            // Card lists under keys other than "HandCards" take the same measures as the hand.
            if (const std::vector<Card>* cards = ReadCards(value))
                return MeasureCards(*cards, context, measure);
            return 1;
        default:
            // A card, a text, an enumeration, a player, a rules record: the fact is there.
            return 1;
    }
}

std::int64_t ContextValueFetcher::MeasureCard(const Card& card, const Context& context,
                                              std::string_view measure) const {
    if (measure.empty()) return card.rank;

    const std::optional<Card> top = ReadCard(context, "TopTrick");
    // False without a top card, so the suit-dependent trick measures below give 0 before a trick
    // has one.
    const bool sameSuit = top && top->suit == card.suit;
    if (measure == "TopTrickSuit" || measure == "TrickMatch") return sameSuit ? 1 : 0;
    // Rank 12 on a top card of 9 gives 3 for "TopTrickFarUp" and 0 for "TopTrickFarDown"; the
    // wrong direction is cut off at 0, not negative.
    if (measure == "TopTrickFarUp") return sameSuit ? std::max(0, card.rank - top->rank) : 0;
    if (measure == "TopTrickFarDown") return sameSuit ? std::max(0, top->rank - card.rank) : 0;
    if (measure == "TopTrickCloseUp" || measure == "TopTrickCloseDown") {
        if (!sameSuit) return 0;
        const std::int32_t distance = measure == "TopTrickCloseUp" ? card.rank - top->rank : top->rank - card.rank;
        // Nearer cards score higher: a distance of 1 gives 9, and distances of 9 or more give 1.
        // Equal rank or the wrong direction gives 0.
        return distance > 0 ? std::max(1, 10 - distance) : 0;
    }

    const std::optional<std::int64_t> topTeam = ReadInteger(context, "topCardTeam");
    if (measure == "TrickMatchAlly" || measure == "TrickMatchOpponent") {
        if (!sameSuit) return 0;
        // Without a winner's team yet, every card of the led suit matches.
        if (!topTeam) return 1;
        // Without the seat's own player there is no side to compare with.
        const std::optional<std::int64_t> ownTeam = PlayerTeam(context);
        if (!ownTeam) return 0;
        // Comparing the two tests covers both measures: the ally one needs equal teams, the
        // opponent one different teams. For the opponent measure with teams 0 and 1 it is false ==
        // false, hence 1.
        return (measure == "TrickMatchAlly") == (*topTeam == *ownTeam) ? 1 : 0;
    }
    if (measure == "AllyWinningTrick" || measure == "OpponentWinningTrick") {
        const std::optional<std::int64_t> ownTeam = PlayerTeam(context);
        // Here a missing winner's team gives 0, unlike the "TrickMatch" pair above, and the card's
        // suit is not considered.
        if (!topTeam || !ownTeam) return 0;
        return (measure == "AllyWinningTrick") == (*topTeam == *ownTeam) ? 1 : 0;
    }

    if (Suit suit{}; IsSuitMeasure(measure, suit)) return card.suit == suit ? 1 : 0;
    // Whole-number division: rank 13 gives 6.
    if (measure == "Half") return card.rank / 2;
    if (measure == "SuitStrength") {
        // The strength is a fact filled in by the context's owner, such as "HeartS" for a heart; 0
        // when it is absent or not an integer.
        const std::string key = std::string(SuitName(card.suit)) + "S";
        return ReadInteger(context, key).value_or(0);
    }
    // An unknown measure falls back to the plain rank, without a log line.
    return card.rank;
}

std::int64_t ContextValueFetcher::MeasureCards(std::span<const Card> cards, const Context& context,
                                               std::string_view measure) const {
    const auto count = static_cast<std::int64_t>(cards.size());
    if (measure.empty()) return count;
    if (measure == "SameSuit") {
        // Size of the largest suit group, wherever its cards lie in the list: five hearts among
        // thirteen cards with no longer suit give 5, an empty list 0.
        std::int64_t longest = 0;
        for (const Card& card : cards) {
            const auto suited =
                std::count_if(cards.begin(), cards.end(), [&](const Card& other) { return other.suit == card.suit; });
            longest = std::max<std::int64_t>(longest, suited);
        }
        return longest;
    }
    if (measure == "Total") {
        std::int64_t total = 0;
        // Ranks 14, 11 and 7 add up to 10 + 10 + 7 = 27.
        for (const Card& card : cards) total += CappedRank(card);
        return total;
    }
    if (measure == "Distance") {
        std::int64_t distance = 0;
        // The steps are signed and cancel out to last rank minus first: 3, 9, 5 gives 6 - 4 = 2.
        // The order of the list therefore matters, and a list of one or none gives 0.
        for (std::size_t i = 1; i < cards.size(); ++i) distance += cards[i].rank - cards[i - 1].rank;
        return distance;
    }
    if (measure == "SameRankCard" || measure == "SameRankCardPeg") {
        // Compares the list with the context's "Card"; if the list still holds that card, it is
        // counted too.
        const std::optional<Card> candidate = ReadCard(context, "Card");
        if (!candidate || (measure == "SameRankCardPeg" && candidate->rank > 15)) return 0;
        return std::count_if(cards.begin(), cards.end(),
                             [&](const Card& card) { return card.rank == candidate->rank; });
    }
    // A numeric measure counts cards by capped rank: "10" finds two in ranks 14, 11 and 7, while
    // "12" can match nothing because the cap is 10.
    if (const std::optional<std::int64_t> capped = ParseWholeNumber<std::int64_t>(measure)) {
        return std::count_if(cards.begin(), cards.end(), [&](const Card& card) { return CappedRank(card) == *capped; });
    }
    debug->Log("Getting a filtered [" + std::string(measure) + "] value for cards but filter unhandled", debugCategory);
    return count;
}

std::int64_t ContextValueFetcher::FetchValue(float number, std::string_view contextKey, const Context& context,
                                             std::string_view measure, std::string_view modifyType) {
    const std::int64_t value = contextKey.empty() ? Truncate(number) : FetchValue(contextKey, context, measure);
    return ModifiedValue(number, value, modifyType.empty() ? measure : modifyType);
}

// DataDrivenProcessor passes a node's value already cut to a whole number as the default, so a
// node of 2.7 with an override weighs in as 2 here.
std::int64_t ContextValueFetcher::FetchFromStaticKey(std::string_view, std::int64_t defaultValue) {
    return defaultValue;
}

double ContextValueFetcher::FetchFromStaticKey(std::string_view, double defaultValue) { return defaultValue; }

std::int64_t ContextValueFetcher::ModifiedValue(float modifierNumber, std::int64_t value, std::string_view modifyType) {
    // Used for halving, multiplying and dividing, where values beyond 2^24 may lose their last
    // digits in single precision. Adding and subtracting work on the whole number itself.
    const auto number = static_cast<float>(value);
    if (modifyType == "Half" || modifyType == "half") return Truncate(number * 0.5f);
    if (modifyType == "multiply") return Truncate(number * modifierNumber);
    // A zero divisor gives 0, so no infinity reaches the conversion.
    if (modifyType == "divide") return modifierNumber == 0.0f ? 0 : Truncate(number / modifierNumber);
    // The operand is cut before the sum, so adding 1.9 adds 1; the sum stops at the 64-bit limits
    // instead of wrapping.
    if (modifyType == "add") return SaturatingAdd(value, Truncate(modifierNumber));
    if (modifyType == "subtract") return SaturatingSubtract(value, Truncate(modifierNumber));
    // A counting measure such as "SameSuit", passed on in place of an empty modify type, ends here
    // and changes nothing.
    return value;
}

std::int64_t ContextValueFetcher::FetchOutsideContext(std::string_view key, std::string_view measure) {
    // The services are looked up at each call rather than held, so a fetcher can be built without
    // them and needs them only once these keys are asked for.
    if (key == "inventory") return GameSystems::Get<IInventory>()->GetCurrentAmount(measure);
    if (key == "statistic") return GameSystems::Get<IStatistics>()->Get(measure);
    return 0;
}

}  // namespace Tarnwick::Spades
