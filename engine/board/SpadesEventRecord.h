#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "rules/cards/Card.h"

namespace Tarnwick::Spades {

// The entries of the board's event context as the board sets them, kept typed until something uses
// the context: a game sends thousands of events, and most listeners of a headless game never look at
// them. Bound to the board's context as its fill; filling writes exactly the values the board would
// have set (the same keys, types and order), then forgets them.
class SpadesEventRecord final : public Context::Fill {
public:
    // The keys the board sets per event.
    enum class Key : std::uint8_t {
        round, player, seat, card, isReDeal, hand, bid, suggestedBid, localPlayerBid, topCard, topCardRank,
        topCardSuit, topCardSeat, topCardTeam, topCardBidDistance, trickCount, teamBid, teamTricks, bidSolo,
        tricksSolo, isLead, trick, spadesBroken, trueTrickCount, tricksWonTotal,
    };
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::tricksWonTotal) + 1;
    static std::string_view KeyText(Key key) noexcept;

    // `playerValueBySeat`: the "player" value of every seat.
    explicit SpadesEventRecord(std::vector<Value> playerValueBySeat);

    void SetInt32(Key key, std::int32_t value) { Push(key, Kind::Int32).number = value; }
    void SetInt64(Key key, std::int64_t value) { Push(key, Kind::Int64).number = value; }
    void SetBool(Key key, bool value) { Push(key, Kind::Bool).number = value ? 1 : 0; }
    void SetSuit(Key key, Suit value) { Push(key, Kind::Suit).number = static_cast<std::int64_t>(value); }
    void SetCard(Key key, const Card& card);
    // The player value of the seat.
    void SetPlayer(Key key, std::int32_t seat) { Push(key, Kind::Player).number = seat; }
    // A copy of the cards as they stand now.
    void SetCards(Key key, const std::vector<Card>& cards);

    bool Empty() const noexcept { return _count == 0; }

    void WriteInto(Context::Writer& writer) override;
    void Drop() noexcept override;

private:
    enum class Kind : std::uint8_t { Int32, Int64, Bool, Suit, Card, Player, Cards };
    struct Entry {
        Key key;
        Kind kind;
        // Cards: the card's rank; lists: the first card's position in _cards.
        std::int64_t number = 0;
        Suit suit = Suit::Diamond;
        std::uint32_t count = 0;
    };
    Entry& Push(Key key, Kind kind) {
        if (_count == _entries.size()) _entries.resize(_entries.size() * 2);
        Entry& entry = _entries[_count++];
        entry.key = key;
        entry.kind = kind;
        return entry;
    }

    // The first _count entries are recorded; the rest are room kept from earlier events.
    std::vector<Entry> _entries;
    std::size_t _count = 0;
    std::vector<Card> _cards;
    std::vector<Value> _playerValueBySeat;
};

}  // namespace Tarnwick::Spades
