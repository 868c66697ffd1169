#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/board/SpadesGameBoardFrame.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/IUIHelper.h"

class IDebug;

namespace Tarnwick::Spades {

// The table's model of the current game, for everything that draws or decides on the screen: both
// teams' bids, tricks, bags and scores, who has bid, which nils stand or have been broken, the rules
// figures, the board and the context of the latest game event. The board does not know it: the game
// controller feeds it from the board's events and from a resumed saved frame, and the widgets, popups,
// power-ups and conditions read it. The player's team (team 0, seats 0 and 2) is the blue team, the
// opponents (team 1, seats 1 and 3) the red one.
//
// The first one made is the instance for the rest of the run and outlives scene loads; a later one
// removes its own object. Main thread only: the controller feeds it while it presents an event,
// before the board goes on.
class UIHelper : public Runtime::Component, public IUIHelper {
public:
    static constexpr std::string_view Tag = "UIHelper";
    static constexpr std::string_view ScoreRollbackNotification = "ScoreRollback";
    // The bag counts the game controller keeps in the key-value store.
    static constexpr const char* BlueTeamTotalBags = "blueTeamTotalBags";
    static constexpr const char* RedTeamTotalBags = "redTeamTotalBags";
    static constexpr const char* BlueTeamRoundBags = "blueTeamRoundBags";
    static constexpr const char* RedTeamRoundBags = "redTeamRoundBags";

    // Null until one is made and after it is destroyed.
    static UIHelper* Instance() { return InstanceSlot().Get(); }

    // The rules of the current game, the board running it, and the saved frame it was resumed from
    // (none in a game started fresh). The rules figures the screens quote are currentGameConfigData().
    SpadesGameBoardConfig CurrentGameConfig;
    std::optional<SpadesGameBoardFrame> CurrentGameBoardFrame;
    std::shared_ptr<SpadesGameBoard> CurrentGameBoard;

    // Feeding ---------------------------------------------------------------------------------------
    // Rebuilds the figures from a saved frame; nothing without one.
    void SetTeamData(const std::vector<std::shared_ptr<ISpadesPlayer>>& players,
                     const std::optional<SpadesGameBoardFrame>& savedGameFrame);
    void SetCurrentGameConfig(const SpadesGameBoardConfig& config);
    void SetCurrentGameBoard(std::shared_ptr<SpadesGameBoard> gameBoard) { CurrentGameBoard = std::move(gameBoard); }

    void InjectRoundStartData(ContextPtr eventContext) { SetGameContext(std::move(eventContext)); }
    void InjectCardDealtData(ContextPtr eventContext) { SetGameContext(std::move(eventContext)); }
    void InjectCardPlayedData(ContextPtr eventContext) { SetGameContext(std::move(eventContext)); }
    void InjectGameOverData(ContextPtr eventContext) { SetGameContext(std::move(eventContext)); }
    void InjectBidMadeData(ContextPtr eventContext);
    void InjectTrickWonData(ContextPtr eventContext);
    // Once per seat; seats 0 and 1 speak for their teams, whose seats all carry the same figures.
    void InjectScoredData(ContextPtr eventContext);
    void InjectRoundOverData(ContextPtr eventContext);
    // A null context leaves the kept one: readers of GameContext expect a dictionary.
    void SetGameContext(ContextPtr eventContext);

    void ResetRoundData();
    void ResetGameData();

    // Seats 0 to 3; any other seat is a programming error (std::out_of_range).
    void SetPlayerBidStatus(std::int32_t seat, bool value);
    void SetNilBidStatus(std::int32_t seat, bool value);
    void SetNilBustStatus(std::int32_t seat, bool value);

    // The Point Doubler's figures and the Change Bid power-up's new team bid, all of the player's team.
    void SetPlayerTeamBoostedRoundScore(std::int32_t scoreAdded);
    void SetPlayerTeamBoostedFinalScore(std::int32_t finalScore) { _playerTeamData.boostedFinalScore = finalScore; }
    void SetPlayerTeamTotalScore(std::int32_t score) { _playerTeamData.totalScore = score; }
    void SetPlayerTeamPreBoostedFinalScore(std::int32_t score) { _playerTeamData.preBoostedFinalScore = score; }
    void SetPlayerTeamBids(std::int32_t bids) { _playerTeamData.bids = bids; }

    // "ScoreRollback": the new totals of both teams.
    void OnScoreRollback(const NotificationPtr& notification);

    // Reading ---------------------------------------------------------------------------------------
    TeamData playerTeamData() const override { return _playerTeamData; }
    TeamData opponentTeamData() const override { return _opponentTeamData; }
    struct CurrentGameConfigData currentGameConfigData() const override { return _currentGameConfigData; }
    ContextPtr GameContext() const override { return _gameContext; }

    std::int32_t GetBlueTeamBids() const override;
    std::int32_t GetBlueTeamTricks() const override;
    std::int32_t GetRedTeamBids() const override;
    std::int32_t GetRedTeamTricks() const override;
    bool PlayerTeamBidMet() const override;
    bool OpponentTeamBidMet() const override;

    bool GetPlayerBidStatus(std::int32_t seat) const override { return _playerBidStatuses.at(Index(seat)); }
    bool GetNilBidStatus(std::int32_t seat) const override { return _nilBidStatuses.at(Index(seat)); }
    bool GetNilBidBustStatus(std::int32_t seat) const override { return _nilBidBustStatus.at(Index(seat)); }
    std::array<bool, SeatCount> GetAllNilBidStatuses() const override { return _nilBidStatuses; }

    std::int32_t GetPlayerTeamRoundScorePrediction() const override;
    std::int32_t GetPlayerTeamBoostedRoundScore() const override { return _playerTeamData.boostedRoundScore; }
    std::int32_t GetPlayerTeamBoostedFinalScore() const override { return _playerTeamData.boostedFinalScore; }
    std::int32_t GetPlayerTeamPreBoostedFinalScore() const override { return _playerTeamData.preBoostedFinalScore; }
    std::int32_t GetCurrentRound() const override;
    // The running board's; a resumed frame's only while no board is set.
    bool GetSpadesBroken() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::size_t Index(std::int32_t seat);
    TeamData* TeamOf(std::int32_t team);
    void Log(const std::string& text) const;
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;

    // The model is made once at launch and kept across scene loads with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "UIHelper";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<UIHelper> _instance;
    };
    static Runtime::Ref<UIHelper>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }

    TeamData _playerTeamData;
    TeamData _opponentTeamData;
    struct CurrentGameConfigData _currentGameConfigData;
    ContextPtr _gameContext = MakeContext();
    std::shared_ptr<IDebug> _debug;
    std::array<bool, SeatCount> _playerBidStatuses{};
    std::array<bool, SeatCount> _nilBidStatuses{};
    std::array<bool, SeatCount> _nilBidBustStatus{};
    // This one found an instance already there and is on its way out.
    bool _duplicate = false;
};

}  // namespace Tarnwick::Spades
