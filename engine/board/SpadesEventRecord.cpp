/*
 * Keeps the board's event entries as typed records and turns them into context values only when a
 * context asks for them. Each setter pushes an Entry with a key, a kind and a number; lists go to
 * the end of one shared card buffer. WriteInto replays the entries in the order they were set and
 * then empties the record, while Drop empties it without writing.
 */
#include "engine/board/SpadesEventRecord.h"

#include <stdexcept>
#include <string>

#include "engine/cards/CardValue.h"
#include "foundation/core/KeyFingerprint.h"

namespace Tarnwick::Spades {

namespace {

using Key = SpadesEventRecord::Key;

// The order must match the Key enum, because a key's numeric value is the index into this table
// and into the fingerprints.
constexpr std::array<std::string_view, SpadesEventRecord::KeyCount> keyTexts{
    "round",      "player",         "seat",        "card",        "isReDeal",           "hand",
    "bid",        "suggestedBid",   "localPlayerBid", "topCard",  "topCardRank",        "topCardSuit",
    "topCardSeat", "topCardTeam",   "topCardBidDistance", "trickCount", "teamBid",      "teamTricks",
    "bidSolo",    "tricksSolo",     "isLead",      "trick",       "spadesBroken",       "trueTrickCount",
    "tricksWonTotal",
};

const std::array<std::uint64_t, SpadesEventRecord::KeyCount>& KeyFingerprints() {
    static const auto fingerprints = [] {
        std::array<std::uint64_t, SpadesEventRecord::KeyCount> made{};
        for (std::size_t i = 0; i < made.size(); ++i) made[i] = KeyFingerprint(keyTexts[i]);
        return made;
    }();
    return fingerprints;
}

}  // namespace

std::string_view SpadesEventRecord::KeyText(Key key) noexcept { return keyTexts[static_cast<std::size_t>(key)]; }

SpadesEventRecord::SpadesEventRecord(std::vector<Value> playerValueBySeat)
    : _playerValueBySeat(std::move(playerValueBySeat)) {
    // Resized rather than reserved: Push writes into slots that already exist and doubles the size
    // when they run out, so the size must not start at 0.
    _entries.resize(32);
    _cards.reserve(32);
}

void SpadesEventRecord::SetCard(Key key, const Card& card) {
    Entry& entry = Push(key, Kind::Card);
    entry.number = card.rank;
    entry.suit = card.suit;
}

void SpadesEventRecord::SetCards(Key key, const std::vector<Card>& cards) {
    Entry& entry = Push(key, Kind::Cards);
    // A position is kept, not a pointer, because _cards may reallocate as it grows. A hand of 13
    // cards followed by a trick of 2 gives the entries (0, 13) and (13, 2).
    entry.number = static_cast<std::int64_t>(_cards.size());
    entry.count = static_cast<std::uint32_t>(cards.size());
    _cards.insert(_cards.end(), cards.begin(), cards.end());
}

void SpadesEventRecord::WriteInto(Context::Writer& writer) {
    const auto& fingerprints = KeyFingerprints();
    for (std::size_t i = 0; i < _count; ++i) {
        const Entry& entry = _entries[i];
        const auto index = static_cast<std::size_t>(entry.key);
        const std::string_view key = keyTexts[index];
        const std::uint64_t fingerprint = fingerprints[index];
        switch (entry.kind) {
            case Kind::Int32: writer.Set(key, fingerprint, static_cast<std::int32_t>(entry.number)); break;
            case Kind::Int64: writer.Set(key, fingerprint, entry.number); break;
            case Kind::Bool: writer.Set(key, fingerprint, entry.number != 0); break;
            case Kind::Suit: writer.Set(key, fingerprint, static_cast<Suit>(entry.number)); break;
            case Kind::Card:
                writer.Set(key, fingerprint, CardValue(Card(static_cast<std::int32_t>(entry.number), entry.suit)));
                break;
            case Kind::Player: {
                const auto seat = static_cast<std::size_t>(entry.number);
                // A negative seat turns into a huge unsigned number in the cast, so this one test
                // catches it too.
                if (seat >= _playerValueBySeat.size())
                    throw std::out_of_range("SpadesEventRecord has no player for seat " + std::to_string(seat));
                writer.Set(key, fingerprint, _playerValueBySeat[seat]);
                break;
            }
            case Kind::Cards: {
                const auto first = _cards.begin() + static_cast<std::ptrdiff_t>(entry.number);
                writer.Set(key, fingerprint, std::vector<Card>(first, first + entry.count));
                break;
            }
        }
    }
    Drop();
}

void SpadesEventRecord::Drop() noexcept {
    _count = 0;
    _cards.clear();
}

}  // namespace Tarnwick::Spades
