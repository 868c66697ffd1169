/*
 * Works out the numbers of the bid and score conditions from the event's context alone. The
 * distance types subtract one integer key from another through Difference, while the score types
 * read the per-seat contexts under "scoreContextBySeat", either one seat through SeatScore or, to
 * compare seats, in a loop. No state is kept between evaluations.
 */
#include "content/conditions/ScoreConditions.h"

#include <limits>
#include <memory>

#include "rules/data/ConditionData.h"

namespace Tarnwick::Conditions {

using namespace ConditionReads;

namespace {

// Widened to 64 bits before subtracting, so extreme values cannot overflow. A bid of 3 with 5
// tricks gives -2; a 0 means equal values or a missing key.
std::int64_t Difference(const Context& context, std::string_view minuend, std::string_view subtrahend) {
    const auto first = Int32Of(context, minuend);
    const auto second = Int32Of(context, subtrahend);
    if (!first || !second) return 0;
    return static_cast<std::int64_t>(*first) - *second;
}

std::shared_ptr<ContextArray> ScoreContexts(const Context& context) {
    std::shared_ptr<ContextArray> seats;
    context.TryGetAs("scoreContextBySeat", seats);
    return seats;
}

// A list too short for the seat, or a null entry, gives 0 just as a missing key does.
std::int64_t SeatScore(const ConditionData& conditionData, const Context& context, std::string_view key) {
    const auto seats = ScoreContexts(context);
    const std::size_t seat = conditionData.measure == "opponent" ? 1 : 0;
    if (!seats || seats->size() <= seat || !(*seats)[seat]) return 0;
    return Int64Of(*(*seats)[seat], key).value_or(0);
}

}  // namespace

std::int64_t TrickDistance::Evaluate(const ConditionData&, const Context& context) {
    return Difference(context, "bid", "tricksWonTotal");
}

std::int64_t TrickDistanceTeam::Evaluate(const ConditionData&, const Context& context) {
    return Difference(context, "teamBid", "teamTricks");
}

std::int64_t TrickWonTotalBidsMinusTricks::Evaluate(const ConditionData&, const Context& context) {
    return Difference(context, "teamBid", "teamTricks");
}

std::int64_t TeamBidMinusSoloBid::Evaluate(const ConditionData&, const Context& context) {
    return Difference(context, "teamBid", "bidSolo");
}

std::int64_t TeamScored::Evaluate(const ConditionData& conditionData, const Context& context) {
    return SeatScore(conditionData, context, "scoreAdded");
}

std::int64_t TeamScoreTotal::Evaluate(const ConditionData& conditionData, const Context& context) {
    return SeatScore(conditionData, context, "scoreTotal");
}

std::int64_t RoundOverTeamWinner::Evaluate(const ConditionData&, const Context& context) {
    const auto seats = ScoreContexts(context);
    if (!seats) return -1;
    // Starting at the lowest value lets negative scores win: -20 beats -50.
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    std::int64_t team = -1;
    for (const ContextPtr& seat : *seats) {
        if (!seat) continue;
        const auto added = Int64Of(*seat, "scoreAdded");
        if (!added || *added <= best) continue;
        const auto player = Player(*seat);
        if (!player) continue;
        // Raised only once the player is known, so an entry without one cannot shut out a
        // lower-scoring seat that has one.
        best = *added;
        team = TeamOf(*player);
    }
    return team;
}

}  // namespace Tarnwick::Conditions
