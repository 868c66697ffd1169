#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/core/Context.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Spades {

// A team's figures as the table shows them. The first three lead the record: code that builds a team
// from its bids, tricks and round score lists them in that order.
struct TeamData {
    std::int32_t bids = 0;        // bid total of the team for the round
    std::int32_t tricks = 0;      // tricks the team has won so far in the round
    std::int32_t roundScore = 0;  // the team's score of this round, once scored
    std::int32_t totalScore = 0;  // the team's game score
    std::int32_t bagPenaltyScore = 0;
    std::int32_t nilBonus = 0;  // nil and blind-nil points of this round
    // The Point Doubler's figures; only the player's team has them.
    std::int32_t boostedRoundScore = 0;
    std::int32_t preBoostedFinalScore = 0;
    std::int32_t boostedFinalScore = 0;
    std::int32_t previousTotalScore = 0;  // the game score before this round's points
    std::int32_t roundBags = 0;           // overtricks of this round
    std::int32_t totalBags = 0;           // bags the team holds in the game

    bool operator==(const TeamData&) const = default;
};

RUNTIME_JSON_MEMBERS(TeamData, (totalScore, "totalScore"), (bids, "bids"), (tricks, "tricks"),
                     (bagPenaltyScore, "bagPenaltyScore"), (nilBonus, "nilBonus"), (roundScore, "roundScore"),
                     (boostedRoundScore, "boostedRoundScore"), (preBoostedFinalScore, "preBoostedFinalScore"),
                     (boostedFinalScore, "boostedFinalScore"), (previousTotalScore, "previousTotalScore"),
                     (roundBags, "roundBags"), (totalBags, "totalBags"))

// The rules figures of the current game as the table's screens quote them (copied from the board's rules).
// The defaults are the standard rules, for screens shown before a game has started.
struct CurrentGameConfigData {
    std::int32_t nilBidBonus = 100;     // points for a nil bid made
    std::int32_t nilBidPenalty = -100;  // points for a nil bid broken
    std::int32_t bidFailPenalty = -10;  // points per bid trick when a team is set
    std::int32_t scoreTarget = 500;
    std::int32_t bagPenaltyTarget = 10;
    std::int32_t bagPenaltyScore = -100;
    bool useBrokenSpades = true;
    std::int32_t scoreBottom = -200;
    std::int32_t bidMetPoints = 10;

    bool operator==(const CurrentGameConfigData&) const = default;
};

RUNTIME_JSON_MEMBERS(CurrentGameConfigData, (scoreTarget, "scoreTarget"), (nilBidBonus, "nilBidBonus"),
                     (nilBidPenalty, "nilBidPenalty"), (bagPenaltyTarget, "bagPenaltyTarget"),
                     (bagPenaltyScore, "bagPenaltyScore"), (useBrokenSpades, "useBrokenSpades"),
                     (scoreBottom, "scoreBottom"), (bidMetPoints, "bidMetPoints"), (bidFailPenalty, "bidFailPenalty"))

// Both teams and the rules in one record, for whoever wants to keep or send the table's figures whole.
struct CurrentGameData {
    TeamData PlayerTeamData;
    TeamData OpponentTeamData;
    struct CurrentGameConfigData CurrentGameConfigData;

    bool operator==(const CurrentGameData&) const = default;
};

RUNTIME_JSON_MEMBERS(CurrentGameData, (PlayerTeamData, "PlayerTeamData"), (OpponentTeamData, "OpponentTeamData"),
                     (CurrentGameConfigData, "CurrentGameConfigData"))

// What the rules layer reads of the in-game UI model. The table installs its model as the instance
// when a game starts; until then (and in tools and tests without a table) the instance is the least
// model, which reports a team that has bid nothing and won nothing.
class IUIHelper {
public:
    static constexpr std::int32_t SeatCount = 4;

    virtual ~IUIHelper() = default;

    virtual TeamData playerTeamData() const = 0;
    virtual TeamData opponentTeamData() const { return {}; }
    // The least model knows only the standard rules.
    virtual CurrentGameConfigData currentGameConfigData() const { return {}; }
    // The context of the latest game event the table has shown (round start, card dealt, bid made,
    // card played, trick won and scored); null before the first of them and in the least model.
    virtual ContextPtr GameContext() const { return nullptr; }
    // The local team has made its bid: its tricks reach its bids and neither of its seats has busted
    // a nil. The least model knows of no nil bids.
    virtual bool PlayerTeamBidMet() const {
        const TeamData team = playerTeamData();
        return team.tricks >= team.bids;
    }
    virtual bool OpponentTeamBidMet() const {
        const TeamData team = opponentTeamData();
        return team.tricks >= team.bids;
    }
    // Whether the seat has bid nil this round and not yet busted it. The least model knows of none.
    virtual bool GetNilBidStatus(std::int32_t /*seat*/) const { return false; }
    // Whether the seat has bid this round, and whether it bid nil and has taken a trick.
    virtual bool GetPlayerBidStatus(std::int32_t /*seat*/) const { return false; }
    virtual bool GetNilBidBustStatus(std::int32_t /*seat*/) const { return false; }
    virtual std::array<bool, SeatCount> GetAllNilBidStatuses() const {
        std::array<bool, SeatCount> statuses{};
        for (std::int32_t seat = 0; seat < SeatCount; ++seat)
            statuses[static_cast<std::size_t>(seat)] = GetNilBidStatus(seat);
        return statuses;
    }

    virtual std::int32_t GetBlueTeamBids() const { return playerTeamData().bids; }
    virtual std::int32_t GetBlueTeamTricks() const { return playerTeamData().tricks; }
    virtual std::int32_t GetRedTeamBids() const { return opponentTeamData().bids; }
    virtual std::int32_t GetRedTeamTricks() const { return opponentTeamData().tricks; }
    // The round score the player's team is heading for with the tricks taken so far; 0 without a game.
    virtual std::int32_t GetPlayerTeamRoundScorePrediction() const { return 0; }
    virtual std::int32_t GetPlayerTeamBoostedRoundScore() const { return playerTeamData().boostedRoundScore; }
    virtual std::int32_t GetPlayerTeamBoostedFinalScore() const { return playerTeamData().boostedFinalScore; }
    virtual std::int32_t GetPlayerTeamPreBoostedFinalScore() const { return playerTeamData().preBoostedFinalScore; }
    // The round of the running game; 0 without one.
    virtual std::int32_t GetCurrentRound() const { return 0; }
    // Whether a spade has been played in the running game's round; false without one.
    virtual bool GetSpadesBroken() const { return false; }

    // Never null. Readable from any thread: placeholder filling runs on workers too. The slot lives in
    // rules/values/UIHelperInstance.cpp, in the lowest folder that reads it, so that every library
    // including this header links the one slot.
    static std::shared_ptr<IUIHelper> Instance();
    // Null puts the least model back.
    static void SetInstance(std::shared_ptr<IUIHelper> instance);
};

// The model of a game that has no table.
class NoTableUIHelper final : public IUIHelper {
public:
    TeamData playerTeamData() const override { return {}; }
};

}  // namespace Tarnwick::Spades
