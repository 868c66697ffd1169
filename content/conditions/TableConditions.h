#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "content/conditions/ConditionReads.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

// When the Change Bid power-up may be offered (remote "changeBid.mode"). Flags.
enum class ChangeBidTriggers : std::int32_t { None = 0, LastTrickStart = 1, RoundEnd = 2 };

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::ChangeBidTriggers, "VorlundVariables.ChangeBidTriggers", None, LastTrickStart, RoundEnd)

namespace Tarnwick::Conditions {

// The condition types that read the game at the table: the shared game facts, the in-game UI model
// (IUIHelper) and the running game (IRunningGame). Without a running game they give their neutral
// answers.

// The member names separated by commas (letter case ignored) or a number; None when a part reads as neither.
ChangeBidTriggers ParseChangeBidTriggers(std::string_view text);

// The team expected to take the last trick: the context's "topCardTeam" unless a card still to be
// played beats "topCard" ("remaining": seat and card of each seat still to play). Team 0 when either key
// is missing.
std::int32_t PredictLastTrickWinner(const Context& context,
                                    std::vector<std::pair<std::int32_t, Spades::Card>> remaining);

// "trickCount" of the shared game facts (GameController::externalContext), not of the given context.
class LastTrickCount final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The tricks left in the round less the tricks the team other than "player"'s still needs; 0 when that
// team needs none.
class TrickWonOtherTeamBidDistanceVsCardsLeft final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The nil bid score of the running game's rules.
class NilBidScoreValue final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when the local team has fewer tricks than its bid.
class RoundOverPlayerTeamBidFailed final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// Whether the Change Bid power-up may be offered as the last trick starts: the local team needs from 1
// to "changeBid.tricksMargin" tricks, seat 0 has not bid nil, and the one trick it needs is not already
// coming its way.
class CanShowChangeBidLastTrick final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// Whether the Change Bid power-up may be offered at round end: team 0 missed its bid by 1 to
// "changeBid.tricksMargin" tricks and seat 0 has not bid nil.
class CanShowChangeBidRoundOver final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 0 only while the local team holds exactly its bid in tricks before the last two tricks and a seat has
// bid nil; else 1.
class CanShowAutoPlayButton final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

}  // namespace Tarnwick::Conditions
