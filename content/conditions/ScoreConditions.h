#pragma once

#include <cstdint>

#include "content/conditions/ConditionReads.h"

namespace Tarnwick::Conditions {

// The condition types of bids, tricks and round scores carried by the event in hand. A missing key
// gives 0 (RoundOverTeamWinner: -1).

// "bid" - "tricksWonTotal".
class TrickDistance final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// "teamBid" - "teamTricks".
class TrickDistanceTeam final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The same number as TrickDistanceTeam, under the name the trick-won rows use.
class TrickWonTotalBidsMinusTricks final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// "teamBid" - "bidSolo".
class TeamBidMinusSoloBid final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// "scoreAdded" of seat 1's entry of "scoreContextBySeat" when `measure` is exactly "opponent", else of
// seat 0's.
class TeamScored final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// As TeamScored, of "scoreTotal".
class TeamScoreTotal final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The team of the seat entry of "scoreContextBySeat" that added the most points this round (the
// earlier seat on a tie); -1 without entries.
class RoundOverTeamWinner final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

}  // namespace Tarnwick::Conditions
