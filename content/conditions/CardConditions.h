#pragma once

#include <cstdint>
#include <memory>

#include "content/conditions/ConditionReads.h"

namespace Tarnwick::Conditions {

// The condition types that read the seat, the card and the trick of the event in hand. Missing context
// keys give 0.

// 1 when "player" is a seat played on this device.
class IsLocalPlayer final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when "card" was dealt this round to a seat played on this device (the running game knows).
class IsCardLocalPlayers final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The team of "player": 0 for seats 0 and 2, 1 for seats 1 and 3.
class PlayerTeam final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The seat of "player" (0 to 3).
class PlayerSeat final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The number of cards in "trick".
class TrickCount final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// "isLead" as 1/0; without it, 1 when "trick" is present and empty.
class IsLead final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The cards of "hand" in the suit led in "trick" (the whole hand for an empty trick).
class NumTrickCardsInHand final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when "card" has the suit led in "trick".
class CardSuitMatchTopTrick final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The text hash of the suit name of "card" ("Diamond", "Club", "Heart", "Spade").
class CardSuit final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The rank of "card" (2 to 14; 15 for the Super Spade).
class CardRank final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The rank of "card" less the rank of the card that led "trick".
class CardRankVsTrick final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when "card" would take the trick from "topCard".
class PlayedCardWillStealTrick final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The cards of "hand" that beat the card now winning "trick" (the whole hand for an empty trick),
// whether or not the rules would let them be played. A missing key is logged with the whole context.
class OnPlayNumWinningCards final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

}  // namespace Tarnwick::Conditions
