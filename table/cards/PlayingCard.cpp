/*
 * Implements the table's cards: their ids, the parsing and writing of identifiers, ordering,
 * equality and the match with engine cards. A card made from nothing, from a rank and suit or from
 * text draws a new unique id from one run-wide counter, while a copy keeps the id of its source.
 * Identifier writes what the text constructor reads, so a card can travel as a short string. The
 * ace counts 1 here and may be 14 on an engine card, a difference IsSame bridges.
 */
#include "table/cards/PlayingCard.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <typeinfo>

#include "engine/cards/CardExtensions.h"
#include "engine/cards/GameplayModelExtensions.h"
#include "foundation/core/ProcessState.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades::CardLibrary {

namespace {
// Ids stay apart for the whole run: a card made in one scene may be logged beside one of the next.
struct SeedState {
    static constexpr std::string_view Name = "HaldruneCard.lastSeed";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    // Zero means that no start has been drawn yet.
    std::int64_t lastSeed = 0;
};
}  // namespace

std::int64_t& HaldruneCard::lastSeed() { return ProcessState::Of<SeedState>().lastSeed; }

HaldruneCard::HaldruneCard() : uniqueId(NewGuid()) {}

std::string HaldruneCard::NewGuid() {
    // Ids start just above a random number so that two runs' logs do not look alike.
    std::int64_t& seed = lastSeed();
    // The range starts at 1 and the seed then just grows, so the draw happens once. A draw of 500
    // gives the ids "501", "502" and so on.
    if (seed == 0) {
        Runtime::Random random;
        seed = random.Range64(1, 2147483647);
    }
    ++seed;
    return std::to_string(seed);
}

// Splits off the last character as the suit and reads the rest as the rank: "10H" gives 10 of
// hearts, "AS" rank 1, "15S" rank 15. The base constructor has already given the card a new id and
// the face-down state.
PlayingCard::PlayingCard(std::string_view cardString) {
    if (cardString.empty()) throw std::invalid_argument("A card identifier may not be empty");
    switch (cardString.back()) {
        case 'C':
            suit = Suit::Club;
            break;
        case 'D':
            suit = Suit::Diamond;
            break;
        case 'H':
            suit = Suit::Heart;
            break;
        // "S" has no case of its own: a last letter other than C, D or H makes a spade.
        default:
            suit = Suit::Spade;
            break;
    }
    const std::string_view rankText = cardString.substr(0, cardString.size() - 1);
    if (rankText == "K")
        rank = 13;
    else if (rankText == "Q")
        rank = 12;
    else if (rankText == "J")
        rank = 11;
    else if (rankText == "A")
        rank = 1;
    else {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(rankText.data(), rankText.data() + rankText.size(), value);
        // The number has to use up the whole rank text, so "1x" fails as well as "Z", and so does
        // a lone suit letter.
        if (error != std::errc() || end != rankText.data() + rankText.size() || rankText.empty())
            throw std::invalid_argument("The card identifier '" + std::string(cardString) +
                                        "' has no number for its rank");
        rank = value;
    }
}

PlayingCard::PlayingCard(const PlayingCard& toCopy)
    : HaldruneCard(toCopy), rank(toCopy.rank), suit(toCopy.suit), group(toCopy.group), played(toCopy.played) {}

PlayingCard& PlayingCard::operator=(const PlayingCard& other) {
    HaldruneCard::operator=(other);
    rank = other.rank;
    suit = other.suit;
    group = other.group;
    played = other.played;
    // Back to unsorted, since the old position belonged to the value just replaced.
    cardSortIndex = -1;
    return *this;
}

std::string PlayingCard::RankText(std::int32_t value) {
    switch (value) {
        case 1:
            return "A";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        // Ranks 14 and 15 come out as numbers, so an ace must be held as 1 to be written "A".
        default:
            return std::to_string(value);
    }
}

std::string PlayingCard::SuitLetter(Suit value) {
    switch (value) {
        case Suit::Diamond:
            return "D";
        case Suit::Club:
            return "C";
        case Suit::Heart:
            return "H";
        case Suit::Spade:
            return "S";
    }
    return " ";
}

std::string PlayingCard::Identifier() const { return RankText(rank) + SuitLetter(suit); }

int PlayingCard::CompareCardsRankSuit(const PlayingCard& a, const PlayingCard& b) {
    // The ace counts 1 and so sorts below the two; equal ranks fall back to the numeric order of
    // the Suit values.
    const int byRank = CompareRank(a.rank, b.rank);
    return byRank != 0 ? byRank : CompareSuit(a.suit, b.suit);
}

int PlayingCard::CompareCardsSuitRank(const PlayingCard& a, const PlayingCard& b) {
    const int bySuit = CompareSuit(a.suit, b.suit);
    return bySuit != 0 ? bySuit : CompareRank(a.rank, b.rank);
}

bool PlayingCard::Equals(const HaldruneCard* other) const {
    // The exact type check makes the cast below valid, and an object of a class derived from
    // PlayingCard never counts as equal.
    if (!other || typeid(*other) != typeid(PlayingCard)) return false;
    const auto& card = static_cast<const PlayingCard&>(*other);
    return card.rank == rank && card.suit == suit;
}

std::string PlayingCard::ToString() const {
    const std::string suitName = Runtime::EnumToString(suit);
    return "[PlayingCard: Rank=" + std::to_string(rank) + ", Suit=" + suitName + ", Group=" + std::to_string(group) +
           ", Played=" + (played ? "True" : "False") + "]";
}

Card PlayingCard::ToCard() const { return CardExtensions::ToCard(*this); }

PlayingCard PlayingCard::FromCard(const Card& card) { return CardExtensions::ToPlayingCard<PlayingCard>(card); }

bool PlayingCard::IsSame(const Card& card) const {
    // An engine ace of rank 14 matches the table's rank 1 in the same suit; other ranks must agree
    // as they are.
    return card.suit == suit && (card.rank == rank || (card.rank == 14 && rank == 1));
}

}  // namespace Tarnwick::Spades::CardLibrary
