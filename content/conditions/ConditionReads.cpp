/*
 * Gives the condition types typed copies of context entries, with absence shown as an empty
 * optional or a null pointer, and holds the shared suit and team rules. It also carries the error
 * report for a missing service, which is limited by a flag kept in each condition object.
 */
#include "content/conditions/ConditionReads.h"

#include "rules/conditions/GenericConditionLibrary.h"

namespace Tarnwick::Conditions {

namespace ConditionReads {

std::shared_ptr<Spades::ISpadesPlayer> Player(const Context& context, std::string_view key) {
    std::shared_ptr<Spades::ISpadesPlayer> player;
    context.TryGetAs(key, player);
    return player;
}

std::optional<Spades::Card> CardOf(const Context& context, std::string_view key) {
    Spades::Card card;
    if (!context.TryGetAs(key, card)) return std::nullopt;
    return card;
}

// An empty list and an absent key stay distinct: the first is an engaged optional with no cards.
// IsLead depends on this to recognise the first play of a trick.
std::optional<std::vector<Spades::Card>> CardsOf(const Context& context, std::string_view key) {
    std::vector<Spades::Card> cards;
    if (!context.TryGetAs(key, cards)) return std::nullopt;
    return cards;
}

std::optional<std::int32_t> Int32Of(const Context& context, std::string_view key) {
    std::int32_t value = 0;
    if (!context.TryGetAs(key, value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> Int64Of(const Context& context, std::string_view key) {
    std::int64_t value = 0;
    if (!context.TryGetAs(key, value)) return std::nullopt;
    return value;
}

std::int32_t TeamOf(const Spades::ISpadesPlayer& player) { return player.seat() % 2 == 0 ? 0 : 1; }

std::string_view SuitName(Spades::Suit suit) {
    switch (suit) {
        case Spades::Suit::Diamond: return "Diamond";
        case Spades::Suit::Club: return "Club";
        case Spades::Suit::Heart: return "Heart";
        case Spades::Suit::Spade: return "Spade";
    }
    // Reached only by a value not listed above. Leaving out a default label lets compilers warn
    // when a suit is added.
    return {};
}

}  // namespace ConditionReads

void ServiceCondition::ReportMissing(std::string_view type, std::string_view service) {
    // The exchange sets the flag and returns its old value in one step, so only one of several
    // concurrent callers logs. The flag covers the whole object, whichever service is named.
    if (_missingReported.exchange(true)) return;
    _debug->LogError("Condition type [" + std::string(type) + "] found no " + std::string(service) +
                         "; it gives its neutral answer until there is one",
                     GenericConditionLibrary::debugCategory);
}

}  // namespace Tarnwick::Conditions
