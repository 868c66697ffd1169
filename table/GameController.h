#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/conditions/IRunningGame.h"
#include "engine/board/ISpadesGameEventHandler.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "engine/savedgames/SavedGame.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/store/KeyValueStore.h"
#include "table/GameExternalContext.h"
#include "table/model/SaveLoadRoundTrip.h"
#include "ui/popups/PopupType.h"

class IDebug;

namespace Runtime {
class Scene;
}

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick {
class IConditionSystem;
class IDailyDealPopup;
class IDailyDealService;
class IFtueService;
class IGameData;
class IObjectiveSystem;
class IOfflineLeague;
class IReplayRoundService;
class IStatistics;
}  // namespace Tarnwick

namespace Tarnwick::ThemeSystem {
class ThemeIdentifierSO;
}

namespace Runtime {
class Random;
}

namespace Tarnwick::Spades {

class ActiveGameTimeTracker;
class AiProfilesProvider;
class CardSelectController;
class CarouselBidPopup;
class GameBoardArea;
class IAvatarWidget;
class IDeck;
class IOnTheRailsManager;
class ITeamWidget;
class SpadesCardFanController;
class TableCardChoreographer;

// The game table: one per game scene. It starts or resumes a game, builds the seat players and the
// rules board, and presents every event the board reports (the cards through its choreographer, the
// bids and scores through the HUD's widgets and popups), so that the board goes on only when the table
// has shown the step. After game over it starts the next game in the same scene; a forfeit or a replay
// reloads the scene and the next controller starts again.
class GameController : public Runtime::Component, public ISpadesGameEventHandler, public IRunningGame {
public:
    static constexpr const char* recoverySaveGameKey = "recoverySlot";
    static constexpr const char* GameSceneName = "GameScene";
    static constexpr const char* LogCategory = "GameController";
    static constexpr const char* HumanPlayerName = "Real Human";
    static constexpr std::int32_t SeatCount = 4;

    GameController();
    ~GameController() override;

    // Process-wide state: outlives the scene and its reloads ------------------------------------------

    // The game's facts that conditions, statistics, objectives and notifications read.
    static const ContextPtr& externalContext() { return GameExternalContext(); }
    // The running controller, null while no game scene is loaded.
    static GameController* instance() { return Slots().instance.Get(); }
    static void SetInstance(GameController* controller) { Slots().instance = Runtime::Ref<GameController>(controller); }
    static const std::shared_ptr<SpadesVisualizedSaveLoad>& saveLoad() { return SpadesVisualizedSaveLoad::Shared(); }
    // While true the table holds back the presentation of the board's next event (the team-score
    // explanation is open).
    static bool& paused() { return Slots().paused; }
    static void TogglePause() { paused() = !paused(); }
    // True until the first round of the app's first session has run the onboarding popups.
    static bool& isFirstRound() { return Slots().isFirstRound; }
    // The deck the next new game deals while a daily deal is active; emptied when used.
    static std::shared_ptr<IDeck>& nextCustomDeck() { return Slots().nextCustomDeck; }
    // The custom deck row the next new game deals from; emptied when used.
    static std::string& nextCustomDeckName() { return Slots().nextCustomDeckName; }

    // The developer's round-trip check of a saved-game structure, with the settings real saves use;
    // false (and logged) when it does not come back the same. Never throws.
    template <class T>
    static bool SaveLoadTest(const T& testObject, std::string_view label) {
        return SaveLoadRoundTrip::Check(testObject, label);
    }

    // Scene references, set by the game scene ----------------------------------------------------------

    Runtime::Ref<TableCardChoreographer> choreographer;
    Runtime::Ref<ITeamWidget> blueTeamScoreWidget;
    Runtime::Ref<ITeamWidget> redTeamScoreWidget;
    // Seats 0 (the player), 1 (left opponent), 2 (partner), 3 (right opponent).
    std::array<Runtime::Ref<IAvatarWidget>, SeatCount> avatarWidgetBySeat;
    Runtime::Ref<Runtime::GameObject> totalScoreWidgetParent;
    Runtime::Ref<CardSelectController> cardSelectController;
    std::vector<Runtime::Ref<Runtime::GameObject>> playerWidgetBySeat;
    Runtime::Ref<Runtime::GameObject> bidLayoutGroup;
    Runtime::Ref<CarouselBidPopup> _bidPopupController;
    std::shared_ptr<IDailyDealPopup> _dailyDealPopupController;
    // The theme slot of the game-over announcement.
    std::shared_ptr<const ThemeSystem::ThemeIdentifierSO> gameOverIdentifier;
    bool tempFakeTeamsEnabled = true;
    // Seat 0's player when set: a headless tool or test lets the computer play the local seat (the
    // player it makes should be an ISpadesLocalPlayer, so the game still counts that seat as the
    // player's). Otherwise the table's human player.
    std::function<std::shared_ptr<ISpadesPlayer>(std::int32_t seat, std::int32_t team)> localSeatPlayer;
    float bidMadeSeconds = 1.2f;

    // The game -------------------------------------------------------------------------------------------

    std::string gameGuid;
    std::vector<std::string> playerNameBySeat;
    std::vector<std::string> currentAiProfileGroup{"", "", ""};
    std::vector<std::int32_t> overTricksBySeat;
    std::shared_ptr<SpadesGameBoard> currentGameBoard;
    SpadesGameBoardConfig currentConfig;
    std::shared_ptr<IDeck> currentDeck;
    Runtime::Ref<ActiveGameTimeTracker> activeGameTimeTracker;
    float gameStartTimeStamp = 0.0f;
    float roundStartTimeStamp = 0.0f;
    float gameStartRealTimeStamp = 0.0f;
    float roundStartRealTimeStamp = 0.0f;
    bool forfeitRequested = false;
    // The board is a daily deal's own game (dealt from its deck or taken up from its save): only then do
    // the checkpoints save it under the deal's key.
    bool playingDailyDeal = false;
    bool bidWidgetsOutOfScreen = false;
    bool avatarsOutOfScreen = false;
    std::int32_t playersBid = 0;
    bool hasPlayerBid = false;
    bool blueTeamBidAlreadyMet = false;
    bool redTeamBidAlreadyMet = false;
    std::array<bool, SeatCount> nilBidBySeat{};
    float _defaultCardScale = 1.0f;
    std::int32_t _roundOverScoreBuffer = 75;
    ContextPtr _leagueClosedData = MakeContext();

    // Start ----------------------------------------------------------------------------------------------

    void PreStartGame();
    void PreStartingGame(const std::string& saveKey, bool isReplayRound);
    std::vector<std::shared_ptr<ISpadesPlayer>> GetPlayers(std::int32_t numPlayers);
    SpadesGameBoardConfig CreateConfig();
    std::shared_ptr<IDeck> CreateDeck();
    // The table's bus subscriptions; the start sequence makes them once the cards exist.
    void RegisterSubscriptions();
    // Runs on its own; failures end in the log.
    Runtime::Task<> StartGame(bool newGame, std::vector<std::shared_ptr<ISpadesPlayer>> players, bool isReplayRound);

    // Events ---------------------------------------------------------------------------------------------

    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext,
                              Runtime::CancellationToken cancellationToken) override;
    void InjectEngineContext(Context& context) const;

    Runtime::Task<> RoundStart(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> BiddingStart(Runtime::CancellationToken token);
    Runtime::Task<> BidMade(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> Scored(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> RoundOver(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> GameOver(ContextPtr eventContext, Runtime::CancellationToken token);
    // The HUD's half of a won trick: a broken nil, bags, the team's tricks and prediction, the bid met.
    Runtime::Task<> TrickScored(ContextPtr eventContext, Runtime::CancellationToken token);
    std::string GetRoundOverAnnouncementName(const ContextArray& seatContext) const;

    void SetSafeForHudButtons(bool isSafe);
    void SlideScoreBoards(bool slideIn);
    void ShowAvatars();
    void HideAvatars();
    // The bid at the bidder's seat, flying to its team's panel.
    void ShowBidBubble(std::int32_t seat, std::int32_t bid);
    // After each event: whose turn it is, and every seat's tricks over its bid.
    void FollowTheTable(const std::string& eventName, const ContextPtr& eventContext);
    void TurnTo(std::int32_t seat);
    void RefreshTricksAndBids();

    // Saving, resuming, forfeiting --------------------------------------------------------------------------

    void Save(std::string_view saveKey);
    // A checkpoint: the recovery save of this moment, made durable in one commit together with
    // everything the game has paid since the checkpoint before (see `_saveHold`).
    void SaveForRecovery();
    // The recovery save without its commit: the trick presentation's save, which the checkpoint after
    // the trick's last event makes durable.
    void QueueRecoverySave();
    void CommitCheckpoint();
    std::vector<std::shared_ptr<ISpadesPlayer>> PrepareSaveLoadedGame(const SavedGame& savedGame);
    std::vector<std::shared_ptr<ISpadesPlayer>> GetPlayers(const SavedGame& savedGame);
    void SetTeamWidgets();
    void PreparePlayerWidgets(const std::vector<std::shared_ptr<ISpadesPlayer>>& players,
                              const std::optional<SpadesGameBoardFrame>& savedFrame);
    void SetPlayerWidget(const ISpadesPlayer& player, const SpadesGameBoardPlayerFrame& frame);
    static std::string PlayerFramesToLog(const std::vector<SpadesGameBoardPlayerFrame>& frames);
    void Forfeit();
    void SaveLoadCustomTest();

    // Daily deal -----------------------------------------------------------------------------------------------

    Runtime::Task<> WaitDailyDealUserResolution(Runtime::CancellationTokenSource* cts);
    Runtime::Task<> DailyDealRoundOverResolution(ContextPtr eventContext);
    static constexpr float DailyDealResolutionTimeoutSeconds = 300.0f;

    // Queries ------------------------------------------------------------------------------------------------

    std::int32_t GetTeamTricks(std::int32_t team) const override;
    std::int32_t GetTeamBids(std::int32_t team) const override;
    ISpadesBoostGameplay* GetSpadesBoostGameplay() const { return currentGameBoard.get(); }
    void SetNextRoundCustomDeck(std::shared_ptr<IDeck> deck);
    SpadesCardFanController* GetPlayerHandController(std::int32_t seat) const;
    GameBoardArea* GetGameBoardArea() const;
    std::shared_ptr<ISpadesPlayer> PlayerDealtCard(const Card& card) const override;
    std::vector<std::pair<std::int32_t, Card>> GetCardsLeftToPlayLastTrick() const override;
    std::int32_t NilBidScore() const override { return currentConfig.NilBidScore(); }
    // The start sequence has finished its set-up and the first game is running.
    bool IsStarted() const { return _started; }
    // The task of the game now running (for tests and tools).
    const Runtime::Task<>& RunningGame() const { return _runningGame; }

    // Called once when the game scene has loaded (the launch reports the frame rate with it).
    std::function<void()> onGameSceneLoaded;
    // Called at each checkpoint right before its commit, so that what a tool writes there lands in the
    // same commit (the crash test's ledger).
    std::function<void()> beforeCheckpointCommit;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    struct ProcessSlots {
        Runtime::Ref<GameController> instance;
        std::string nextCustomDeckName;
        std::shared_ptr<IDeck> nextCustomDeck;
        bool paused = false;
        bool isFirstRound = true;
    };
    static ProcessSlots& Slots() {
        static const std::shared_ptr<ProcessSlots> slots = std::make_shared<ProcessSlots>();
        return *slots;
    }

    Runtime::Task<> StartSequence();
    // After a restart, the deal that was being played, taken up again (when the calendar is on).
    Runtime::Task<> ResumeDailyDeal();
    Runtime::Task<> GameEventHandler(std::string eventName, ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> Dispatch(const std::string& eventName, ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> UnknownEvent(const std::string& eventName, const ContextPtr& eventContext,
                                 Runtime::CancellationToken token);
    Runtime::CancellationToken ResolutionToken() const;
    void OnGameSceneLoaded(Runtime::Scene& scene);
    void OnSaveRequest(const NotificationPtr& notification);
    void OnDebugReset();
    void OnReplayRoundTriggered();
    void OnChangeBid(const NotificationPtr& notification);
    void OnTeamBidMet(std::int32_t team);
    void OnDailyDealStarted();
    void OnDailyDealFinished();
    void StartNextGame(std::vector<std::shared_ptr<ISpadesPlayer>> players, bool newGame, bool isReplayRound);
    std::shared_ptr<ISpadesPlayer> MakeHumanPlayer(std::int32_t seat, std::int32_t team);
    std::shared_ptr<ISpadesPlayer> MakeComputerPlayer(const std::string& name, std::int32_t seat, std::int32_t team,
                                                      std::shared_ptr<Runtime::Random> random) const;
    Runtime::Task<> CelebrateNil(ContextPtr seat, std::int32_t index, bool hasConfig, SpadesGameBoardConfig config);
    Runtime::Task<> RoundOverPresentation(ContextPtr eventContext, ContextArray seats,
                                          std::shared_ptr<bool> resultsDismissed, Runtime::CancellationToken token);
    Runtime::Task<> ReplayOffer(ContextPtr eventContext, Runtime::CancellationToken token);
    // Without a popup layer (a headless tool) the popup counts as shown and closed.
    Runtime::Task<> ShowPopup(std::string popupName, ContextPtr context, std::function<void()> onClose,
                              PopupType type = PopupType::StandardPopup);
    // Posts "DailyDealEvaluation" and waits for the player's choice on the deal's result.
    Runtime::Task<> AwaitDailyDealChoice(ContextPtr evaluationData);
    // A daily deal is running and is judged at this evaluation event.
    bool DailyDealJudgedAt(std::string_view evaluationEvent) const;
    std::string PlayerName(std::int32_t seat) const;
    std::string ThemeGameOverAnnouncement() const;
    std::shared_ptr<IDeck> CustomDeckNamed(const std::string& name) const;
    Runtime::Task<> PlayAnnouncement(std::string name, std::int32_t playerIndex);
    // Shows the popup and waits until it has closed.
    Runtime::Task<> ShowPopupAndWait(std::string popupName, PopupType type, ContextPtr context,
                                     Runtime::CancellationToken token);
    Runtime::Task<> DataEventAwaitable(std::string eventName, ContextPtr context);
    void DataEvent(std::string_view eventName, const ContextPtr& context);
    Runtime::Task<> WaitSeconds(float seconds, Runtime::CancellationToken token);
    void CreateTotalScoreWidget();
    void TransitionSeatPanels(bool intoScreen);
    ITeamWidget* TeamWidget(std::int32_t team) const;
    bool DailyDealActive() const;
    bool DailyDealCalendarActive() const;
    float RealTime() const;
    float ActiveTime() const;
    void Log(const std::string& text, std::string_view category = LogCategory) const;
    void LogWarning(const std::string& text, std::string_view category = LogCategory) const;
    void LogError(const std::string& text, std::string_view category = LogCategory) const;

    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IObjectiveSystem> _objectiveSystem;
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfigService;
    std::shared_ptr<IOnTheRailsManager> _onTheRailsManager;
    std::shared_ptr<IDailyDealService> _dailyDealService;
    std::shared_ptr<IFtueService> _ftueService;
    std::shared_ptr<IReplayRoundService> _replayRoundService;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<IOfflineLeague> _offlineLeagueService;
    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<AiProfilesProvider> _aiProfilesProvider;

    std::optional<Runtime::CancellationTokenSource> _sceneLoadedCts;
    std::optional<Runtime::CancellationTokenSource> _waitDailyDealResultCts;
    std::optional<Runtime::CancellationTokenSource> _dailyDealResolutionCts;
    // The board's events reach the controller through this, so a board that outlives the scene finds
    // no controller rather than a destroyed one.
    std::shared_ptr<ISpadesGameEventHandler> _eventForwarder;
    Runtime::Task<> _startSequence;
    Runtime::Task<> _runningGame;
    // From the first game on, what the game pays (statistics, objectives, inventory, league points)
    // becomes durable only at the checkpoints, in one commit with the saved game they belong to: at
    // the end of the bidding, after each trick, after the round's scores and at game over. A process
    // killed in between restarts from the last checkpoint and pays the replayed events once.
    std::optional<Runtime::KeyValueStore::SaveHold> _saveHold;
    bool _observing = false;
    bool _started = false;
};

}  // namespace Tarnwick::Spades
