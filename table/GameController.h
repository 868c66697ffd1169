#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/conditions/IRunningGame.h"
#include "engine/board/ISpadesGameEventHandler.h"
#include "engine/savedgames/SavedGame.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "table/GameExternalContext.h"
#include "table/controller/GameTableState.h"
#include "table/controller/TablePart.h"
#include "table/model/SaveLoadRoundTrip.h"

namespace Runtime {
class Random;
class Scene;
}

namespace Tarnwick::Spades {

class GameBoardArea;
class SpadesCardFanController;
struct TableParts;

// The game table: one per game scene. It starts or resumes a game, builds the seat players and the
// rules board, and hands every event the board reports to the presenter of its family through one
// dispatch table, so that the board goes on only when the table has shown the step. Its collaborators
// under table/controller/ do the work (the presenters, the saves, the daily deal's resolution); the
// functions here are the table's named surface. After game over it starts the next game in the same
// scene; a forfeit or a replay reloads the scene and the next controller starts again.
class GameController : public Runtime::Component,
                       public GameTableState,
                       public ISpadesGameEventHandler,
                       public IRunningGame {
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
    static GameController* instance() { return ProcessState::Of<SceneSlots>().instance.Get(); }
    static void SetInstance(GameController* controller) {
        ProcessState::Of<SceneSlots>().instance = Runtime::Ref<GameController>(controller);
    }
    static const std::shared_ptr<SpadesVisualizedSaveLoad>& saveLoad() { return SpadesVisualizedSaveLoad::Shared(); }
    // While true the table holds back the presentation of the board's next event (the team-score
    // explanation is open).
    static bool& paused() { return ProcessState::Of<SceneSlots>().paused; }
    static void TogglePause() { paused() = !paused(); }
    // True until the first round of the app's first session has run the onboarding popups.
    static bool& isFirstRound() { return ProcessState::Of<ProcessSlots>().isFirstRound; }
    // The deck the next new game deals while a daily deal is active; emptied when used.
    static std::shared_ptr<IDeck>& nextCustomDeck() { return ProcessState::Of<ProcessSlots>().nextCustomDeck; }
    // The custom deck row the next new game deals from; emptied when used.
    static std::string& nextCustomDeckName() { return ProcessState::Of<ProcessSlots>().nextCustomDeckName; }

    // The developer's round-trip check of a saved-game structure, with the settings real saves use;
    // false (and logged) when it does not come back the same. Never throws.
    template <class T>
    static bool SaveLoadTest(const T& testObject, std::string_view label) {
        return SaveLoadRoundTrip::Check(testObject, label);
    }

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

    // Events, each shown by its presenter ------------------------------------------------------------------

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

    // Saving, resuming, forfeiting (see TableSaves) ---------------------------------------------------------

    void Save(std::string_view saveKey);
    // A checkpoint: the recovery save of this moment, made durable in one commit together with
    // everything the game has paid since the checkpoint before.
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

    // Daily deal (see DailyDealResolution) -------------------------------------------------------------------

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

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    // The controller and its pause belong to the game scene: the next scene starts without either.
    struct SceneSlots {
        static constexpr std::string_view Name = "GameController";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<GameController> instance;
        bool paused = false;
    };
    // Set before the game scene loads and read by it.
    struct ProcessSlots {
        static constexpr std::string_view Name = "GameController.nextGame";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        std::string nextCustomDeckName;
        std::shared_ptr<IDeck> nextCustomDeck;
        bool isFirstRound = true;
    };

    Runtime::Task<> StartSequence();
    // After a restart, the deal that was being played, taken up again (when the calendar is on).
    Runtime::Task<> ResumeDailyDeal();
    Runtime::Task<> GameEventHandler(std::string eventName, ContextPtr eventContext, Runtime::CancellationToken token);
    void BuildEventTable();
    void OnGameSceneLoaded(Runtime::Scene& scene);
    void OnSaveRequest(const NotificationPtr& notification);
    void OnDebugReset();
    void OnReplayRoundTriggered();
    void OnChangeBid(const NotificationPtr& notification);
    void OnDailyDealStarted();
    void OnDailyDealFinished();
    void StartNextGame(std::vector<std::shared_ptr<ISpadesPlayer>> players, bool newGame, bool isReplayRound);
    std::shared_ptr<ISpadesPlayer> MakeHumanPlayer(std::int32_t seat, std::int32_t team);
    std::shared_ptr<ISpadesPlayer> MakeComputerPlayer(const std::string& name, std::int32_t seat, std::int32_t team,
                                                      std::shared_ptr<Runtime::Random> random) const;
    void CreateTotalScoreWidget();

    TableServices _services;
    // The collaborators that do the table's work (see table/controller/).
    std::unique_ptr<TableParts> _parts;
    std::optional<Runtime::CancellationTokenSource> _sceneLoadedCts;
    // The board's events reach the controller through this, so a board that outlives the scene finds
    // no controller rather than a destroyed one.
    std::shared_ptr<ISpadesGameEventHandler> _eventForwarder;
    Runtime::Task<> _startSequence;
    Runtime::Task<> _runningGame;
    bool _observing = false;
    bool _started = false;
};

}  // namespace Tarnwick::Spades
