/*
 * Runs one Spades table: it seats the players, starts or resumes a game on a board, and turns the
 * board's events into what the player sees. StartSequence picks a save or a fresh game, StartGame
 * runs the board, and each event comes back through GameEvent to be stamped with table data,
 * announced to observers and then dispatched to a presenter. Presentation, saving and the daily
 * deal live in _parts, which is built around the controller's own fields. GameOver starts the next
 * game, so one table carries a chain of games until its scene is destroyed. Awake has to run
 * before StartSequence, because the services and the event forwarder are set there.
 */
#include "table/GameController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "content/IFtueService.h"
#include "dailydeal/IDailyDealService.h"
#include "engine/ai/AiProfilesProvider.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/cards/CardValue.h"
#include "engine/decks/Deck.h"
#include "engine/decks/DeckCustom.h"
#include "engine/decks/DeckStacked.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "engine/rules/SpadesGameRulesHelper.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/platform/SessionManager.h"
#include "table/IAvatarWidget.h"
#include "table/ITeamWidget.h"
#include "table/ITotalScoreWidget.h"
#include "meta/IOfflineLeague.h"
#include "meta/replay/IReplayRoundService.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/IGameData.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/Time.h"
#include "runtime/platform/CrashReporter.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/util/Guid.h"
#include "runtime/util/Random.h"
#include "table/CardSelectController.h"
#include "table/TableIds.h"
#include "table/controller/TableParts.h"
#include "table/IAnnouncementManager.h"
#include "table/IHumanPlayer.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/cards/CardController.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/model/ActiveGameTimeTracker.h"
#include "table/model/PresentationUtil.h"
#include "table/model/UIHelper.h"
#include "table/players/HumanPlayer.h"
#include "table/powerups/PowerUpButtonControllerBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/themes/ThemeScreenStyleObjects.h"
#include "ui/themes/ThemeService.h"
#include "ui/tooltips/ToolTipStyle_BidBubble.h"
#include "ui/tooltips/ToolTipSystem.h"
#include "ui/transitions/UIElementsTransitionManager.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;
using GameAsset::GameAssetType;
using GameAsset::IAssetInstantiator;
using GameAsset::IGameAssetData;

constexpr const char* DailyDealCategory = "DailyDealService";
constexpr const char* SaveLoadCategory = "Save/Load";

// Hands the board's events to the controller while it exists; a board that outlives its scene finds a
// cancelled game instead of a destroyed table.
class EventForwarder final : public ISpadesGameEventHandler {
public:
    explicit EventForwarder(GameController& controller) : _controller(controller) {}
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext,
                              Runtime::CancellationToken cancellationToken) override {
        // The reference is resolved once per event, so the null test and the call below use the
        // same pointer.
        GameController* controller = _controller.Get();
        // Cancellation is thrown instead of an ordinary error because StartGame handles the two
        // differently: a cancelled game is only logged, while a failed one leads to a fresh game.
        if (!controller) throw Runtime::OperationCanceledError();
        return controller->GameEvent(std::move(eventName), std::move(eventContext), std::move(cancellationToken));
    }

private:
    Runtime::Ref<GameController> _controller;
};

// What the conditions read of the running game, answered by the table while it exists and neutrally once
// it has gone (the container keeps the latest table's forwarder until the next table replaces it).
class RunningGameForwarder final : public IRunningGame {
public:
    // Each answer tests the reference again, so a condition evaluated between two tables gets
    // null, an empty list or 0 instead of reaching into a destroyed controller.
    explicit RunningGameForwarder(GameController& controller) : _controller(controller) {}
    std::shared_ptr<ISpadesPlayer> PlayerDealtCard(const Card& card) const override {
        return _controller ? _controller->PlayerDealtCard(card) : nullptr;
    }
    std::vector<std::pair<std::int32_t, Card>> GetCardsLeftToPlayLastTrick() const override {
        return _controller ? _controller->GetCardsLeftToPlayLastTrick() : std::vector<std::pair<std::int32_t, Card>>{};
    }
    std::int32_t NilBidScore() const override { return _controller ? _controller->NilBidScore() : 0; }
    std::int32_t GetTeamBids(std::int32_t team) const override {
        return _controller ? _controller->GetTeamBids(team) : 0;
    }
    std::int32_t GetTeamTricks(std::int32_t team) const override {
        return _controller ? _controller->GetTeamTricks(team) : 0;
    }

private:
    Runtime::Ref<GameController> _controller;
};

// The fallback serves twice: it is returned directly when there is no config service, and it is
// handed to the service for a variable that it cannot supply.
template <class T>
T Remote(const std::shared_ptr<RemoteConfigService>& remote, const std::string& name, T fallback) {
    if (!remote) return fallback;
    return remote->GetVariable<T>(name, fallback);
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives -1 when the context carries no player or a null one, so callers can test for a seat with
// >= 0.
std::int32_t SeatOf(const Context& context) {
    std::shared_ptr<ISpadesPlayer> player;
    if (!context.TryGetAs("player", player) || !player) return -1;
    return player->seat();
}

std::string ErrorText(const std::exception& error) { return error.what(); }

// An event the table has no presenter for: said loudly, and the board held a moment as if it had one.
Runtime::Task<> UnknownEvent(const TablePart& table, const std::string& eventName, const ContextPtr& eventContext,
                             Runtime::CancellationToken token) {
    const std::int32_t seat = eventContext ? SeatOf(*eventContext) : -1;
    if (seat >= 0)
        table.LogError(fmt::format("Spades Game Event {0} for seat [{1}] occured, needs hookin' up!", eventName, seat));
    else
        table.LogError("Spades Game Event " + eventName + " occured, needs hookin' up!");
    return Runtime::Delay(3000, Runtime::DelayType::Scaled, std::move(token));
}

}  // namespace

// The parts receive the controller's own members through this context, so the order of the
// arguments has to match the fields of TableContext. The service pointers are looked up later, in
// Awake; nothing here may call on them yet.
GameController::GameController() {
    const TableContext context{*this, this, DestroyCancellationToken(), _services,
                               choreographer, blueTeamScoreWidget, redTeamScoreWidget, avatarWidgetBySeat,
                               playerWidgetBySeat, cardSelectController, gameOverIdentifier, bidMadeSeconds,
                               gameGuid, playerNameBySeat, currentAiProfileGroup, overTricksBySeat, currentGameBoard,
                               currentConfig, currentDeck, activeGameTimeTracker, gameStartTimeStamp,
                               roundStartTimeStamp, gameStartRealTimeStamp, roundStartRealTimeStamp, forfeitRequested,
                               playingDailyDeal, bidWidgetsOutOfScreen, avatarsOutOfScreen, playersBid, hasPlayerBid,
                               blueTeamBidAlreadyMet, redTeamBidAlreadyMet, nilBidBySeat, _defaultCardScale,
                               _roundOverScoreBuffer, _leagueClosedData, beforeCheckpointCommit};
    // The parts are given a way back to GetPlayers(SavedGame), because seating a saved game needs
    // the player factories and the name list that the controller holds. BuildEventTable must
    // follow this line, since its handlers capture references into _parts.
    _parts = std::make_unique<TableParts>(context, [this](const SavedGame& saved) { return GetPlayers(saved); });
    BuildEventTable();
}

GameController::~GameController() = default;

// Every board event the table shows, with the presenter that shows it. The deal's round over and the
// trick's collection wait on the deal's resolution token, so a deal that finishes ends them.
void GameController::BuildEventTable() {
    namespace Events = TableIds::BoardEvents;
    // The handlers below keep references to these parts, and the table holding the handlers is
    // itself one of them. Replacing _parts would therefore mean building the event table again.
    BoardEventTable& events = _parts->events;
    DealAndTrickPresenter& deal = _parts->dealAndTrick;
    BiddingPresenter& bidding = _parts->bidding;
    ScoringPresenter& scoring = _parts->scoring;
    DailyDealResolution& dailyDeal = _parts->dailyDeal;
    events.Add(Events::RoundStart, [&deal](ContextPtr c, Runtime::CancellationToken t) { return deal.RoundStart(c, t); });
    events.Add(Events::CardDealt, [&deal](ContextPtr c, Runtime::CancellationToken t) { return deal.CardDealt(c, t); });
    events.Add(Events::BiddingStart, [&bidding](ContextPtr, Runtime::CancellationToken t) { return bidding.BiddingStart(t); });
    events.Add(Events::BidMade, [&bidding](ContextPtr c, Runtime::CancellationToken t) { return bidding.BidMade(c, t); });
    events.Add(Events::CardPlayed, [&deal](ContextPtr c, Runtime::CancellationToken t) { return deal.CardPlayed(c, t); });
    // The resolution token is asked for when the event arrives, not when the table is built, so
    // the handler gets the token in force at that moment. The token offered by the dispatcher is
    // left unnamed and unused.
    events.Add(Events::TrickWon, [&deal, &dailyDeal](ContextPtr c, Runtime::CancellationToken) {
        return deal.TrickWon(c, dailyDeal.ResolutionToken());
    });
    events.Add(Events::Scored, [&scoring](ContextPtr c, Runtime::CancellationToken t) { return scoring.Scored(c, t); });
    events.Add(Events::RoundOver, [&scoring, &dailyDeal](ContextPtr c, Runtime::CancellationToken) {
        return scoring.RoundOver(c, dailyDeal.ResolutionToken());
    });
    // Game over goes through the controller: after its presentation the table starts the next game.
    events.Add(Events::GameResults, [this](ContextPtr c, Runtime::CancellationToken t) { return GameOver(c, t); });
    // These events need no presentation, but they must be listed: an unlisted name reaches the
    // fallback, which logs an error and holds the board up. Silenced events still pass through
    // GameEventHandler, so BiddingOver and PostPlayerTrickWon go on triggering recovery saves.
    for (const std::string* silent : {&Events::BiddingOver, &Events::SuperSpadeUsed, &Events::PostPlayerTrickWon, &Events::TrickStart,
                                      &Events::DrawForDealer, &Events::DrawForDealerWinner, &Events::PointDoublerUsed,
                                      &Events::HotHandUsed})
        events.Silence(*silent);
    // Reached for names that are neither added nor silenced above. The game goes on after the
    // logged error and the delay, so a new board event shows up in the log instead of stopping
    // play.
    events.SetFallback([this](const std::string& name, ContextPtr c, Runtime::CancellationToken t) {
        return UnknownEvent(_parts->table, name, c, t);
    });
}

// Set-up ---------------------------------------------------------------------------------------------------------

void GameController::Awake() {
    SetInstance(this);
    TableServices& services = _services;
    // A lookup may come back empty, so most uses of these services test the pointer first.
    services._debug = GameSystems::TryGet<IDebug>();
    services._objectiveSystem = GameSystems::TryGet<IObjectiveSystem>();
    services._remoteConfigService = GameSystems::TryGet<RemoteConfigService>();
    services._onTheRailsManager = GameSystems::TryGet<IOnTheRailsManager>();
    services._dailyDealService = GameSystems::TryGet<IDailyDealService>();
    services._ftueService = GameSystems::TryGet<IFtueService>();
    services._replayRoundService = GameSystems::TryGet<IReplayRoundService>();
    services._gameData = GameSystems::TryGet<IGameData>();
    services._statistics = GameSystems::TryGet<IStatistics>();
    services._offlineLeagueService = GameSystems::TryGet<IOfflineLeague>();
    services._conditionSystem = GameSystems::TryGet<IConditionSystem>();
    services._aiProfilesProvider = GameSystems::TryGet<AiProfilesProvider>();
    if (!services._ftueService) services._ftueService = std::make_shared<NoFtueService>();
    // The board is given this shared object instead of the controller itself, so it can hold on to
    // its event handler without holding the table.
    _eventForwarder = std::make_shared<EventForwarder>(*this);
    // The running game is registered only when the container is of the kind that accepts new
    // services; otherwise conditions do not get this table's answers.
    if (auto container = std::dynamic_pointer_cast<ServiceLocatorContainer>(GameSystems::Container()))
        container->AddService<IRunningGame>(std::make_shared<RunningGameForwarder>(*this));
    if (choreographer) {
        const Runtime::Ref<GameController> self(this);
        // The callbacks capture a checked reference instead of a bare this, so a choreographer
        // that calls after the table has gone finds nothing to do.
        choreographer->saveForRecovery = [self] {
            if (self) self->QueueRecoverySave();
        };
        // A finished task is returned when the table is gone, so the caller can await the result
        // in either case.
        choreographer->trickScored = [self](ContextPtr context, Runtime::CancellationToken token) -> Runtime::Task<> {
            if (!self) return Runtime::CompletedTask();
            return self->TrickScored(std::move(context), std::move(token));
        };
    }

    if (auto* loop = Runtime::FrameLoop::TryCurrent()) {
        // The source is linked to the table's destruction and can also be cancelled on its own.
        // The subscription therefore ends at whichever comes first: the game scene being reported
        // or the table going away.
        _sceneLoadedCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({DestroyCancellationToken()}));
        loop->Scenes().SceneLoaded().Subscribe(_sceneLoadedCts->Token(),
                                               [this](Runtime::Scene& scene) { OnGameSceneLoaded(scene); });
    }
}

// Other scenes may load before the game scene. Each of them logs a warning and leaves the
// subscription running; the first scene with the expected name fires the callback and ends it.
void GameController::OnGameSceneLoaded(Runtime::Scene& scene) {
    if (scene.Name() != GameSceneName) {
        _parts->table.LogWarning("Did not send out an Analytics event as the loaded scene: " + scene.Name() +
                   " was not: GameScene.\nIf expecting the GameScene here investigate if the GameScene name has changed");
        return;
    }
    if (onGameSceneLoaded) onGameSceneLoaded();
    // Cancelled only after the callback has run, so the report goes out once and later loads of
    // the same scene are not announced again.
    if (_sceneLoadedCts) _sceneLoadedCts->Cancel();
}

void GameController::OnDestroy() {
    // A request the human player still waits on dies with the scene; its contexts must not keep the
    // player (and with it the game) alive.
    if (currentGameBoard)
        for (const auto& player : currentGameBoard->PlayersBySeat())
            if (auto* human = dynamic_cast<HumanPlayer*>(player.get())) human->LeaveTable();
    // Set by RegisterSubscriptions, so a table destroyed before it got that far has no observers
    // to take back.
    if (_observing) {
        NotificationManager::RemoveObserver(this);
        NotificationManager::RemoveAllAwaitableListener(this);
    }
    // Cleared only while it still points here: a newer table may already have put itself in this
    // place, and wiping it would leave that table unreachable.
    if (instance() == this) SetInstance(nullptr);
    // What the table paid since its last checkpoint (a forfeited game's results, say) becomes durable
    // as the hold ends either way: it does so as a checkpoint of its own.
    _parts->saves.CommitCheckpoint();
    _parts->saves.ReleaseSaves();
}

Runtime::Task<> GameController::Start() { return StartSequence(); }

// The steps depend on one another: the config comes before the deck, the visual cards need the
// deck, the time tracker must exist before StartGame sets it to zero, and the daily deal is
// resumed before PreStartGame asks whether one is active. Each await is also a point where a
// destroyed scene can end the sequence.
Runtime::Task<> GameController::StartSequence() {
    const Runtime::CancellationToken token = DestroyCancellationToken();
    try {
        auto firstFrame = Runtime::NextFrame(token);
        co_await firstFrame;
        _parts->table.Log("Starting up");
        // The HUD buttons stay locked until there is a bid. For a resumed game,
        // PreparePlayerWidgets unlocks them if the local seat has already bid.
        SetSafeForHudButtons(false);
        if (choreographer) choreographer->InitCardAnimationSpeeds();
        auto initializing = saveLoad()->Initialize();
        co_await initializing;

        currentConfig = CreateConfig();
        _parts->table.Log("Spades Game Config: " + JsonExtensions::ToJsonPretty(currentConfig));

        currentDeck = CreateDeck();
        if (choreographer) {
            auto preparing = choreographer->PrepareVisualCards(*currentDeck);
            co_await preparing;
        }
        _parts->table.Log("Cards have been prepared!");

        // Created on this game object, before any code below starts a game.
        activeGameTimeTracker = ActiveGameTimeTracker::Create(&GetGameObject());
        RegisterSubscriptions();
        if (choreographer)
            for (auto& hand : choreographer->playerHands) hand.clear();

        auto secondFrame = Runtime::NextFrame(token);
        co_await secondFrame;
        // This comes before PreStartGame because that method keeps or deletes the deal's save
        // depending on whether the deal is active. Asking too early would treat a deal that can be
        // resumed as ended.
        auto resuming = ResumeDailyDeal();
        co_await resuming;
        PreStartGame();
        // Placed after the game choice on purpose: the widget is left out while a daily deal is
        // active.
        CreateTotalScoreWidget();
        // Reached only when every step above has completed; a cancellation on the way jumps past
        // it.
        _started = true;
    } catch (const Runtime::OperationCanceledError&) {
        // The scene went before the table was set.
    }
}

void GameController::RegisterSubscriptions() {
    // Raised before the first observer is added, so OnDestroy takes back the registrations even if
    // only some of them were made.
    _observing = true;
    if (choreographer) {
        // The choreographer already hears the game speed, the sort style and the Super Spade swap.
    }
    NotificationManager::AddObserver("RequestForfeit", *this, [this](const NotificationPtr&) { Forfeit(); });
    NotificationManager::AddObserver("CustomTest", *this, [this](const NotificationPtr&) {
        if (DebugManager::IsDebug()) SaveLoadCustomTest();
        else _parts->table.LogWarning("\"CustomTest\" is a developer check and is ignored outside development builds");
    });
    // The bid-met spade lands naming the trick's winner; the daily deal's start stamp lands on its
    // scoreboard naming no one, and meets no bid.
    NotificationManager::AddObserver("PlayerBidMetSpadeCollision", *this, [this](const NotificationPtr& n) {
        if (n && n->data && n->data->Contains("player")) _parts->bidding.OnTeamBidMet(0);
    });
    // Team 1 needs no check of the payload, unlike the player's notification above.
    NotificationManager::AddObserver("OpponentBidMetSpadeCollision", *this, [this](const NotificationPtr&) { _parts->bidding.OnTeamBidMet(1); });
    NotificationManager::AddObserver("DebugReset", *this, [this](const NotificationPtr&) { OnDebugReset(); });
    NotificationManager::AddObserver("RequestSave", *this, [this](const NotificationPtr& n) { OnSaveRequest(n); });
    // Registered as awaitable because the poster waits for its listeners. The work is done
    // synchronously, so a completed task is returned and adds no delay.
    NotificationManager::AddAwaitableListener(*this, "DailyDealStarted", [this](NotificationPtr) {
        OnDailyDealStarted();
        return Runtime::CompletedTask();
    });
    NotificationManager::AddObserver("DailyDealFinished", *this, [this](const NotificationPtr&) { OnDailyDealFinished(); });
    NotificationManager::AddObserver("ReplayRoundTriggered", *this, [this](const NotificationPtr&) { OnReplayRoundTriggered(); });
    NotificationManager::AddObserver("OfflineLeagueClosed", *this, [this](const NotificationPtr& n) {
        // A copy: the table empties it once a results popup has read it, and the other listeners of the
        // close (the promotion popup's controller) keep the posted dictionary for later.
        _leagueClosedData = n && n->data ? std::make_shared<Context>(*n->data) : MakeContext();
    });
    // The handler reads the bid from the payload and ignores a notification without one.
    NotificationManager::AddObserver("ChangeBid", *this, [this](const NotificationPtr& n) { OnChangeBid(n); });
}

// Game start ----------------------------------------------------------------------------------------------------

Runtime::Task<> GameController::ResumeDailyDeal() {
    // Nothing is resumed when the calendar is off, when there is no deal service, or when a deal
    // is already active.
    if (!_parts->table.DailyDealCalendarActive() || !_services._dailyDealService || _services._dailyDealService->IsActive()) co_return;
    auto resuming = _services._dailyDealService->ResumeDailyDealGame();
    co_await resuming;
}

// Chooses the save to try, in order of priority: a running daily deal, the deal service's default
// game, a requested replay round, and last the ordinary recovery save. Exactly one of them goes to
// PreStartingGame, which falls back to a new game when the key has no usable save.
void GameController::PreStartGame() {
    // Without a deal service the key is empty, which makes dealSaved false and skips both deal
    // branches below.
    const std::string dealKey = _services._dailyDealService ? _services._dailyDealService->GetDealGameSaveKey() : std::string();
    const bool dealSaved = !dealKey.empty() && saveLoad()->IsLocalSave(dealKey);
    if (dealSaved && _parts->table.DailyDealCalendarActive() && _parts->table.DailyDealActive()) {
        PreStartingGame(dealKey, false);
        return;
    }
    // The game of a deal that has ended since.
    if (dealSaved && !_parts->table.DailyDealActive()) saveLoad()->DeleteSave(dealKey);
    if (_parts->table.DailyDealCalendarActive() && _services._dailyDealService && _services._dailyDealService->GetLoadDefaultGameFlag()) {
        PreStartingGame(_services._dailyDealService->GetSaveKey(), false);
        // The request is cleared once it has been handed over, so the next table does not load the
        // default game again.
        _services._dailyDealService->SetLoadDefaultGameFlag(false);
    } else if (_services._replayRoundService && _services._replayRoundService->IsLoadReplayRound()) {
        PreStartingGame(_services._replayRoundService->GetSaveKey(), true);
        // Puts back the state that OnReplayRoundTriggered set to 1, so one request leads to one
        // replay.
        _services._replayRoundService->SetLoadState(0);
    } else {
        PreStartingGame(recoverySaveGameKey, false);
    }
}

// Fills players and savedFrame together on a successful load. The later steps use them to tell the
// cases apart: no players means a fresh seating, and no frame means that StartGame has to build a
// board.
void GameController::PreStartingGame(const std::string& saveKey, bool isReplayRound) {
    std::vector<std::shared_ptr<ISpadesPlayer>> players;
    std::optional<SpadesGameBoardFrame> savedFrame;
    SavedGame savedGame;
    if (saveLoad()->TryLoad(saveKey, savedGame)) {
        _parts->table.Log("Loading from save key: " + saveKey, SaveLoadCategory);
        try {
            // Runs before savedFrame is assigned. If the save cannot be seated, the exception
            // leaves the frame empty and the game below counts as new.
            players = PrepareSaveLoadedGame(savedGame);
            savedFrame = savedGame.savedFrame;
            // The same method loads every kind of save, so comparing keys is how a daily deal is
            // recognised. The empty-key test keeps a missing deal key from matching an empty
            // saveKey.
            if (_services._dailyDealService && saveKey == _services._dailyDealService->GetDealGameSaveKey() && !saveKey.empty()) {
                playingDailyDeal = true;
                // The deal counts the tricks of both partners together: seats of team 0 with 3 and
                // 2 tricks won are reported as 5.
                std::int32_t teamTricks = 0;
                for (const auto& seat : savedFrame->playerFrames)
                    if (seat.team == 0) teamTricks += seat.tricksWon;
                NotificationManager::Post(this, "DailyDealResumed", MakeContext({{"teamTricks", teamTricks}}));
            }
        } catch (const std::exception& error) {
            // A save the board cannot take back is of no use; starting over beats an empty table.
            _parts->table.LogError("The saved game under " + saveKey + " could not be resumed (" + ErrorText(error) +
                     "); starting a new game instead");
            // Deleting the save keeps the next start from failing on it again. Players and board
            // are then dropped so that nothing half restored reaches the code below.
            saveLoad()->DeleteSave(saveKey);
            players.clear();
            currentGameBoard.reset();
        }
    }
    // Covers both a key without a save and a save that was just thrown away.
    if (players.empty()) {
        _parts->table.Log("Loading into a brand new game (no save data loaded)");
        players = GetPlayers(SeatCount);
    }
    // The helper has to know the players and the frame first, because the two widget calls below
    // read team bids and tricks back from it.
    if (auto* helper = UIHelper::Instance()) {
        helper->SetTeamData(players, savedFrame);
        helper->SetCurrentGameConfig(currentConfig);
    }
    SetTeamWidgets();
    PreparePlayerWidgets(players, savedFrame);
    // The power-up buttons the local bid brought on screen before a restart come back with its round.
    if (savedFrame)
        for (const auto& frame : savedFrame->playerFrames)
            if (frame.seat == 0 && frame.bid >= 0 && !frame.hand.empty() && !players.empty() && players[0])
                NotificationManager::Post(this, PowerUpButtonControllerBase::ResumedNotification,
                                          MakeContext({{"player", players[0]}}));
    // A restored frame means the board is already in place, so newGame is false and StartGame
    // keeps that board.
    StartNextGame(std::move(players), !savedFrame.has_value(), isReplayRound);
}

// The task is stored, not awaited, so callers return without waiting for the whole game to finish.
// This is the single way into StartGame, used by the first start, by game over and by recovery
// from a failed game.
void GameController::StartNextGame(std::vector<std::shared_ptr<ISpadesPlayer>> players, bool newGame,
                                   bool isReplayRound) {
    _runningGame = StartGame(newGame, std::move(players), isReplayRound);
}

// The seat indexes the hand array directly and must be one of the table's seats. Without a
// choreographer the player is still made, with an empty hand reference.
std::shared_ptr<ISpadesPlayer> GameController::MakeHumanPlayer(std::int32_t seat, std::int32_t team) {
    Runtime::Ref<SpadesCardFanController> hand;
    if (choreographer) hand = choreographer->handControllerBySeat[static_cast<std::size_t>(seat)];
    return std::make_shared<HumanPlayer>(hand, seat, team, bidLayoutGroup, cardSelectController, _bidPopupController,
                                         _dailyDealPopupController, _services._ftueService);
}

std::shared_ptr<ISpadesPlayer> GameController::MakeComputerPlayer(const std::string& name, std::int32_t seat,
                                                                  std::int32_t team,
                                                                  std::shared_ptr<Runtime::Random> random) const {
    // Each computer player owns its processor, while the condition system behind it is shared.
    auto processor = std::make_unique<DataDrivenProcessor>(std::make_shared<ContextValueFetcher>(_services._debug), _services._conditionSystem);
    return std::make_shared<SpadesDataDrivenPlayer>(SpadesAIDataContainer::GetData(name), seat, team,
                                                    std::move(processor), std::move(random));
}

// Seats a fresh game: the local player at seat 0 and computer players in the rest, so numPlayers
// must be at least 1. With four seats and teams on, seats 0 and 2 are team 0 and seats 1 and 3 are
// team 1.
std::vector<std::shared_ptr<ISpadesPlayer>> GameController::GetPlayers(std::int32_t numPlayers) {
    std::vector<std::shared_ptr<ISpadesPlayer>> players(static_cast<std::size_t>(numPlayers));
    playerNameBySeat.assign(static_cast<std::size_t>(numPlayers), "");
    playerNameBySeat[0] = HumanPlayerName;
    // A localSeatPlayer factory, when set, takes the place of the human player at this seat.
    players[0] = localSeatPlayer ? localSeatPlayer(0, 0) : MakeHumanPlayer(0, 0);
    auto random = std::make_shared<Runtime::Random>();
    // Without a provider the group from the previous game stays. The loop below then fills it up
    // to three names, so the index taken further down has something to divide by.
    if (auto provider = GameSystems::TryGet<AiProfilesProvider>()) currentAiProfileGroup = provider->GetProfileNames(true);
    while (currentAiProfileGroup.size() < 3) currentAiProfileGroup.emplace_back(AiProfilesProvider::emergencyFallbackProfileName);
    std::string line = "Choosing CPU Profiles:";
    for (std::int32_t seat = 1; seat < numPlayers; ++seat) {
        // Seats start at 1 and names at 0, so seat 1 takes name 0, seat 2 name 1 and seat 3 name
        // 2. InjectEngineContext relies on this order for left opponent, partner and right
        // opponent. The remainder reuses names when there are more seats than profiles.
        const std::string& name = currentAiProfileGroup[static_cast<std::size_t>(seat - 1) % currentAiProfileGroup.size()];
        // The lowest bit of the seat gives alternating teams; with teams off, each seat number is
        // its own team.
        const std::int32_t team = tempFakeTeamsEnabled ? (seat & 1) : seat;
        // The format string is chosen while running, and fmt requires fmt::runtime for one it
        // cannot check at compile time.
        line += fmt::format(fmt::runtime(team != 0 ? " [{0}]Opponent " : " [{0}]Ally "), seat) + name + ",";
        playerNameBySeat[static_cast<std::size_t>(seat)] = name;
        players[static_cast<std::size_t>(seat)] = MakeComputerPlayer(name, seat, team, random);
    }
    _parts->table.Log(line);
    return players;
}

// Returns the standard rules once at least one game has been counted, and the first-time rules
// before that. It also has a side effect: for a first game outside the onboarding round, it names
// the deck that StartGame will pick up.
SpadesGameBoardConfig GameController::CreateConfig() {
    if (_services._statistics && _services._statistics->Get("lifetimeGameCount") > 0) return SpadesGameRulesHelper::GetStandardConfig();
    if (!_services._ftueService->GetOnboardingRoundActive()) {
        const std::string name = _services._ftueService->GetFtueDeckName();
        // The name is passed on only if such a deck exists. Otherwise nextCustomDeckName keeps its
        // value and the game goes ahead with another deck.
        if (_parts->saves.CustomDeckNamed(name))
            nextCustomDeckName() = name;
        else
            _parts->table.LogError(fmt::format("Could not find a custom deck by the name of [{0}], cards will be randomized", name));
    }
    return SpadesGameRulesHelper::GetFTUEConfig();
}

std::shared_ptr<IDeck> GameController::CreateDeck() { return _parts->saves.CreateDeck(); }

// Builds a board when newGame is set; otherwise it plays the one that PrepareSaveLoadedGame left
// in currentGameBoard. It then stays suspended for the whole game. The next game after a normal
// finish is started by GameOver, not from here.
Runtime::Task<> GameController::StartGame(bool newGame, std::vector<std::shared_ptr<ISpadesPlayer>> players,
                                          bool isReplayRound) {
    const Runtime::CancellationToken token = DestroyCancellationToken();
    // From here the table's saves are held. OnDestroy commits what is outstanding and releases
    // them.
    _parts->saves.HoldSaves();
    overTricksBySeat.assign(players.size(), 0);
    try {
        if (newGame) {
            if (avatarsOutOfScreen) {
                _parts->table.TransitionSeatPanels(true);
                avatarsOutOfScreen = false;
            }
            // The active clock goes back to zero, so the game's start stamp is zero as well. Real
            // time cannot be reset, so its current value is kept as the stamp to subtract later.
            if (activeGameTimeTracker) activeGameTimeTracker->SetGameTime(0);
            gameStartTimeStamp = 0;
            gameStartRealTimeStamp = _parts->table.RealTime();
            ContextPtr startContext = MakeContext();
            // Called again for each new game because the answer changes once a game has been
            // counted. It has to come before the deck lookup below, since it may set the deck name
            // read there.
            currentConfig = CreateConfig();
            std::shared_ptr<IDeck> deck = currentDeck;
            if (auto custom = _parts->saves.CustomDeckNamed(nextCustomDeckName())) {
                deck = custom;
                // The name is used up here, so the deck applies to one game only.
                nextCustomDeckName().clear();
            }
            playingDailyDeal = false;
            // A deal needs all three: the calendar on, a deck waiting, and a deal that is active.
            // It overrides a deck picked by name just above.
            if (_parts->table.DailyDealCalendarActive() && nextCustomDeck() && _parts->table.DailyDealActive()) {
                playingDailyDeal = true;
                deck = nextCustomDeck();
                // The local variable keeps the deck alive; clearing the slot stops the following
                // game from being dealt from it too.
                nextCustomDeck().reset();
                const SpadesGameBoardConfig fresh = CreateConfig();
                // The config is rebuilt through its constructor: eight values are carried over
                // from the fresh config, and the ninth argument is set to 1 for a deal.
                currentConfig = SpadesGameBoardConfig(fresh.ScoreTarget(), fresh.NilBidScore(), fresh.NilBidBlindBonus(),
                                                      fresh.NilBidPenaltyScore(), fresh.BagPenaltyTarget(),
                                                      fresh.BagPenaltyScore(), fresh.UseBrokenSpades(),
                                                      fresh.ScoreBottom(), 1);
                _parts->table.Log("daily deal config: " + JsonExtensions::ToJsonPretty(currentConfig), DailyDealCategory);
            }
            currentGameBoard = std::make_shared<SpadesGameBoard>(players, currentConfig, deck);
            // The new id must exist before InjectEngineContext, which copies it into the context
            // that announces the game.
            gameGuid = Runtime::Guid::NewGuid().ToString();
            InjectEngineContext(*startContext);
            // Brought up to date before the notification, so a listener of NewGameStarted that
            // asks the helper already sees the new board and rules.
            if (auto* helper = UIHelper::Instance()) {
                helper->SetCurrentGameConfig(currentConfig);
                helper->SetCurrentGameBoard(currentGameBoard);
            }
            NotificationManager::Post(this, "NewGameStarted", startContext);
        }
        // The replay save is written as the lost round is being dealt, so it already carries the round
        // before it: the next deal is the lost round again, under its own number, from the replay deck.
        if (isReplayRound && currentGameBoard && _services._replayRoundService)
            currentGameBoard->SetNextRoundCustomDeck(_services._replayRoundService->GetDeck());
        // Runs for new and resumed games alike, as do the helper calls after it; a resumed game
        // skipped the block above.
        if (choreographer) choreographer->nilBidBlindBonus = currentConfig.NilBidBlindBonus();
        if (auto* helper = UIHelper::Instance()) {
            helper->SetCurrentGameConfig(currentConfig);
            helper->SetCurrentGameBoard(currentGameBoard);
        }
    } catch (const std::exception& error) {
        // Without a board there is nothing to play: say why, and leave the table to a reload.
        _parts->table.LogError(std::string("The game could not be set up: ") + error.what());
        co_return;
    }

    // This second owner keeps the board alive while it runs, even after GameOver has cleared
    // currentGameBoard. It also serves as the identity to compare against if the game fails.
    const std::shared_ptr<SpadesGameBoard> board = currentGameBoard;
    if (!board) co_return;
    try {
        auto settle = Runtime::Delay(1, Runtime::DelayType::Scaled);
        co_await settle;
        _parts->table.Log("Simulation Starting");
        // Board events come back through the forwarder into GameEvent, and the table's destruction
        // token ends the run.
        auto running = board->Begin(_eventForwarder, token);
        ContextPtr results = co_await running;
        _parts->table.Log("A Spades Game completed! Results!\n" + (results ? JsonExtensions::ToJsonPretty(*results) : std::string("{}")));
    } catch (const Runtime::OperationCanceledError&) {
        _parts->table.Log("Spades Game cancelled");
    } catch (const std::exception& error) {
        _parts->table.LogError(std::string(error.what()) + "\n");
        // A game that broke off leaves the table without a game: start a fresh one, unless the scene
        // is going anyway or another game has already taken over.
        if (!token.IsCancellationRequested() && currentGameBoard == board) {
            _parts->table.LogError("The game in progress failed; starting a new game");
            // Removing the recovery save keeps a later start from resuming the very game that just
            // broke down.
            saveLoad()->DeleteSave(recoverySaveGameKey);
            currentGameBoard.reset();
            StartNextGame(GetPlayers(SeatCount), true, false);
        }
    }
}

// Events --------------------------------------------------------------------------------------------------------

void GameController::InjectEngineContext(Context& context) const {
    // Both clocks are read once, so the round and game durations below agree with each other.
    const float active = _parts->table.ActiveTime();
    const float real = _parts->table.RealTime();
    context.Set("gameGuid", gameGuid);
    context.Set("activeGameTime", active);
    // Durations are differences from a stamp: at active time 95, with a round that began at 60,
    // the round has lasted 35.
    context.Set("roundActiveTime", active - roundStartTimeStamp);
    context.Set("roundRealTime", real - roundStartRealTimeStamp);
    context.Set("gameActiveTime", active - gameStartTimeStamp);
    context.Set("gameRealTime", real - gameStartRealTimeStamp);
    context.Set("config", Value(currentConfig));
    // The names follow the seating order of GetPlayers. A group that is too short gives an empty
    // name instead of an index out of range.
    context.Set("aiLeftOpponentName", currentAiProfileGroup.size() > 0 ? currentAiProfileGroup[0] : std::string());
    context.Set("aiPartnerName", currentAiProfileGroup.size() > 1 ? currentAiProfileGroup[1] : std::string());
    context.Set("aiRightOpponentName", currentAiProfileGroup.size() > 2 ? currentAiProfileGroup[2] : std::string());
    std::int32_t number = 0;
    // Trick and round numbers are passed on only when the event carries them, so the external
    // context keeps its last known values between such events.
    if (context.TryGetAs("trickCount", number)) externalContext()->Set("trickCount", number);
    if (context.TryGetAs("round", number)) externalContext()->Set("round", number);
    context.Remove("event");
    context.Remove("eventOrigin");
    std::shared_ptr<ContextArray> seats;
    if (context.TryGetAs("scoreContextBySeat", seats) && seats) {
        // Each seat's context is replaced by a copy, in the same order, so that changes made by
        // listeners stay out of the originals. A null entry becomes an empty context, which spares
        // readers a null test.
        auto copies = std::make_shared<ContextArray>();
        copies->reserve(seats->size());
        for (const ContextPtr& seat : *seats) {
            auto copy = MakeContext();
            if (seat) *copy = *seat;
            copies->push_back(copy);
        }
        context.Set("scoreContextBySeat", copies);
    }
}

// Observers are told synchronously here, before the handler waits for anything; a paused game
// therefore still announces the event at once and delays only its presentation.
Runtime::Task<> GameController::GameEvent(std::string eventName, ContextPtr eventContext,
                                          Runtime::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    // Recorded before any handling, so a crash report names the event that was in progress.
    Runtime::CrashReporter::SetCustomKey("LastCoreGameEvent", eventName);
    if (!eventContext) eventContext = MakeContext();
    InjectEngineContext(*eventContext);
    NotificationManager::Post(this, eventName, eventContext);
    return GameEventHandler(std::move(eventName), std::move(eventContext), std::move(cancellationToken));
}

// The parameters are taken by value because a coroutine outlives the call that began it;
// references could dangle after the first await. The order is pause, awaitable listeners,
// presenter, turn marks, and then the save.
Runtime::Task<> GameController::GameEventHandler(std::string eventName, ContextPtr eventContext,
                                                 Runtime::CancellationToken token) {
    namespace Events = TableIds::BoardEvents;
    auto pause = Runtime::WaitUntil([] { return !paused(); }, token);
    co_await pause;
    // The turn marks leave the seats before a round's or the game's end is shown, and follow every
    // other event once it has been.
    const bool followsFirst =
        eventName == Events::RoundStart || eventName == Events::RoundOver || eventName == Events::GameResults;
    // Locked before the awaitable listeners run, so the buttons cannot be used while the end of
    // the round is being shown.
    if (eventName == Events::RoundOver) SetSafeForHudButtons(false);
    if (followsFirst) _parts->dealAndTrick.FollowTheTable(eventName, eventContext);
    auto awaitable = std::make_shared<Notification>(this, eventName, eventContext);
    auto posting = NotificationManager::PostAwaitableNotification(awaitable);
    // Listeners that want to hold the game up finish here, before the presenter begins.
    co_await posting;
    std::exception_ptr failure;
    try {
        auto presenting = _parts->events.Dispatch(eventName, eventContext, token);
        co_await presenting;
    } catch (const Runtime::OperationCanceledError&) {
        // Cancellation has to travel on to the board so the game can stop; swallowing it like
        // other errors would let play continue on a table that is going away.
        throw;
    } catch (...) {
        // Any other failure is kept and logged below. One broken animation then costs its own
        // presentation, and the turn marks and the recovery save still follow.
        failure = std::current_exception();
    }
    if (failure) {
        // This text remains for something thrown that is not a std::exception.
        std::string what = "unknown error";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        _parts->table.LogError(eventName + " threw an exception, logging below and carrying on as if nothing happened\n" + what);
    }
    if (!followsFirst) _parts->dealAndTrick.FollowTheTable(eventName, eventContext);
    // The ends of the steps a resumed game does not play again: the bids, a trick with its last event,
    // the round's scores with their presentation.
    const bool stepDone =
        eventName == Events::BiddingOver || eventName == Events::PostPlayerTrickWon || eventName == Events::RoundOver;
    // Nothing is saved once a forfeit has been requested, because GameOver goes back to the
    // recovery save in that case and a write here would replace it.
    if (stepDone && currentGameBoard && !forfeitRequested) SaveForRecovery();
}

// Round start, bidding and scoring ---------------------------------------------------------------------------

void GameController::SetSafeForHudButtons(bool isSafe) { _parts->table.SetSafeForHudButtons(isSafe); }

// For direct callers. Board events go from the event table straight to the presenter, so a change
// made only here would not affect them; the same holds for BiddingStart, BidMade, Scored and
// RoundOver below.
Runtime::Task<> GameController::RoundStart(ContextPtr eventContext, Runtime::CancellationToken token) {
    return _parts->dealAndTrick.RoundStart(std::move(eventContext), std::move(token));
}

Runtime::Task<> GameController::BiddingStart(Runtime::CancellationToken token) {
    return _parts->bidding.BiddingStart(std::move(token));
}

void GameController::SlideScoreBoards(bool slideIn) { _parts->table.SlideScoreBoards(slideIn); }

void GameController::ShowAvatars() { _parts->table.ShowAvatars(); }

void GameController::HideAvatars() { _parts->table.HideAvatars(); }

Runtime::Task<> GameController::BidMade(ContextPtr eventContext, Runtime::CancellationToken token) {
    return _parts->bidding.BidMade(std::move(eventContext), std::move(token));
}

Runtime::Task<> GameController::Scored(ContextPtr eventContext, Runtime::CancellationToken token) {
    return _parts->scoring.Scored(std::move(eventContext), std::move(token));
}

void GameController::OnChangeBid(const NotificationPtr& notification) {
    std::int32_t newBid = 0;
    // A notification without data or without a whole-number newBid is dropped, so bidding never
    // sees the placeholder 0.
    if (!notification || !notification->data || !notification->data->TryGetAs("newBid", newBid)) return;
    _parts->bidding.OnChangeBid(newBid);
}

// Trick presentation: the HUD's half ------------------------------------------------------------------------------

Runtime::Task<> GameController::TrickScored(ContextPtr eventContext, Runtime::CancellationToken token) {
    // Reached through the choreographer's trickScored callback set in Awake, not through the event
    // table.
    return _parts->dealAndTrick.TrickScored(std::move(eventContext), std::move(token));
}

// Round over ---------------------------------------------------------------------------------------------------------

std::string GameController::GetRoundOverAnnouncementName(const ContextArray& seatContext) const {
    return _parts->scoring.GetRoundOverAnnouncementName(seatContext);
}

Runtime::Task<> GameController::RoundOver(ContextPtr eventContext, Runtime::CancellationToken token) {
    return _parts->scoring.RoundOver(std::move(eventContext), std::move(token));
}

// Game over --------------------------------------------------------------------------------------------------------

Runtime::Task<> GameController::GameOver(ContextPtr eventContext, Runtime::CancellationToken token) {
    auto presenting = _parts->gameOver.GameOver(eventContext, token);
    co_await presenting;
    // Dropped before the notification, so listeners asking for team bids or tricks get 0 instead
    // of the finished game's numbers.
    currentGameBoard.reset();
    NotificationManager::Post(this, "PostGameOver", eventContext);
    // The game is over for good once this lands: its save is gone and its results are paid.
    CommitCheckpoint();
    SavedGame saved;
    if (forfeitRequested) {
        // Cleared before the next game begins, because a set flag would stop GameEventHandler from
        // making recovery saves.
        forfeitRequested = false;
        // After a forfeit a recovery save, if there is one, is resumed as it stands. If none
        // loads, control falls through to a new game.
        if (saveLoad()->TryLoad(recoverySaveGameKey, saved)) {
            StartNextGame(PrepareSaveLoadedGame(saved), false, false);
            co_return;
        }
    }
    StartNextGame(GetPlayers(SeatCount), true, false);
}

// Saving, resuming, forfeiting ---------------------------------------------------------------------------------------

void GameController::Save(std::string_view saveKey) { _parts->saves.Save(saveKey); }

void GameController::SaveForRecovery() { _parts->saves.SaveForRecovery(); }

void GameController::QueueRecoverySave() { _parts->saves.QueueRecoverySave(); }

void GameController::CommitCheckpoint() { _parts->saves.CommitCheckpoint(); }

void GameController::OnApplicationFocus(bool focused) { _parts->saves.OnFocusChanged(focused); }

void GameController::OnApplicationPause(bool paused) { _parts->saves.OnPauseChanged(paused); }

void GameController::OnApplicationQuit() { _parts->saves.OnQuit(); }

void GameController::OnSaveRequest(const NotificationPtr& notification) {
    std::string key;
    // A request has to name its save key; one without it is ignored.
    if (!notification || !notification->data || !notification->data->TryGetAs("saveKey", key)) return;
    _parts->saves.OnSaveRequest(key);
}

void GameController::OnDebugReset() {
    if (!DebugManager::IsDebug()) {
        _parts->table.LogWarning("\"DebugReset\" is a developer reset and is ignored outside development builds");
        return;
    }
    isFirstRound() = true;
    // Only the saved game goes. The game on the table keeps running and will save again at its
    // next completed step.
    saveLoad()->DeleteSave(recoverySaveGameKey);
}

void GameController::OnReplayRoundTriggered() {
    // The replay is marked before the forfeit, so it is already on record when the game starts to
    // end.
    if (_services._replayRoundService) _services._replayRoundService->SetLoadState(1);
    Forfeit();
}

void GameController::Forfeit() { _parts->saves.Forfeit(); }

std::string GameController::PlayerFramesToLog(const std::vector<SpadesGameBoardPlayerFrame>& frames) {
    return TableSaves::PlayerFramesToLog(frames);
}

// Throws when the save does not describe a full table. PreStartingGame catches that and begins a
// new game in its place.
std::vector<std::shared_ptr<ISpadesPlayer>> GameController::PrepareSaveLoadedGame(const SavedGame& savedGame) {
    return _parts->saves.PrepareSaveLoadedGame(savedGame);
}

// Rebuilds the seats of a saved game. The name list sets the number of seats and the frames fill
// them in whatever order they come; if two frames share a seat, the later one counts. An
// incomplete or contradictory save raises invalid_argument.
std::vector<std::shared_ptr<ISpadesPlayer>> GameController::GetPlayers(const SavedGame& savedGame) {
    std::vector<std::shared_ptr<ISpadesPlayer>> players(savedGame.playerNames.size());
    playerNameBySeat.assign(savedGame.playerNames.size(), "");
    std::shared_ptr<Runtime::Random> random;
    for (const auto& frame : savedGame.savedFrame.playerFrames) {
        const auto seat = static_cast<std::size_t>(frame.seat);
        // Tested before the first indexing: with four names, a frame for seat 4 or for seat -1 is
        // refused.
        if (frame.seat < 0 || seat >= players.size())
            throw std::invalid_argument("the saved game has a player frame for seat " + std::to_string(frame.seat) +
                                        " but names " + std::to_string(players.size()) + " players");
        const std::string& name = savedGame.playerNames[seat];
        playerNameBySeat[seat] = name;
        std::shared_ptr<const DataAIProfile> profile;
        // The profile decides, not the seat number: a name that matches a computer profile gives a
        // computer player even at seat 0. Seat 0 becomes the local player only when no profile
        // matches.
        if (SpadesAIDataContainer::TryFromName(name, profile) && profile) {
            players[seat] = MakeComputerPlayer(name, frame.seat, frame.team, std::make_shared<Runtime::Random>());
        } else if (frame.seat == 0) {
            players[seat] =
                localSeatPlayer ? localSeatPlayer(frame.seat, frame.team) : MakeHumanPlayer(frame.seat, frame.team);
        } else {
            // The profile is gone (renamed or removed since the save): the seat stays a computer seat.
            _parts->table.LogError("The saved computer player \"" + name + "\" at seat " + std::to_string(frame.seat) +
                     " has no profile any more; seating the fallback profile");
            players[seat] = MakeComputerPlayer(std::string(AiProfilesProvider::emergencyFallbackProfileName), frame.seat,
                                               frame.team, std::make_shared<Runtime::Random>());
        }
    }
    // Finds gaps the frames left open: four names with frames for seats 0, 1 and 3 fail here for
    // seat 2, before a null player can reach the board.
    for (std::size_t seat = 0; seat < players.size(); ++seat)
        if (!players[seat]) throw std::invalid_argument("the saved game has no player frame for seat " + std::to_string(seat));
    return players;
}

// Puts the team scoreboards into the state the helper reports, without replaying animations. It
// depends on SetTeamData having been called first.
void GameController::SetTeamWidgets() {
    const auto* helper = UIHelper::Instance();
    if (!helper) return;
    for (std::int32_t team = 0; team < 2; ++team) {
        ITeamWidget* widget = _parts->table.TeamWidget(team);
        if (!widget) continue;
        const std::int32_t bids = team == 0 ? helper->GetBlueTeamBids() : helper->GetRedTeamBids();
        const std::int32_t tricks = team == 0 ? helper->GetBlueTeamTricks() : helper->GetRedTeamTricks();
        // No bids and no tricks is the look of a fresh round, so no numbers are set.
        if (bids <= 0 && tricks <= 0) {
            widget->SetWidgetState(ITeamWidget::StateNormal);
        } else if (tricks < bids) {
            // A bid still being chased: with 5 bid and 3 won, the board shows both numbers.
            widget->SetWidgetState(ITeamWidget::StateNormal);
            widget->SetBid(bids);
            widget->SetTricks(tricks);
        } else {
            (team == 0 ? blueTeamBidAlreadyMet : redTeamBidAlreadyMet) = true;
            // The tricks have reached the bid, as with 5 won on a bid of 5. The flag set above
            // records that it has been met, and this state shows the result without its animation.
            widget->SetWidgetState(ITeamWidget::StateBidMetNoAnimation);
        }
    }
}

// Restores each seat's cards and bid from the frame, then sets the team boards. Without a frame
// the seats are left alone, and the boards are filled from the helper and from zeros.
void GameController::PreparePlayerWidgets(const std::vector<std::shared_ptr<ISpadesPlayer>>& players,
                                          const std::optional<SpadesGameBoardFrame>& savedFrame) {
    std::optional<std::int32_t> playerBid, playerTricks, opponentBid, opponentTricks;
    if (savedFrame) {
        for (const auto& player : players) {
            if (!player) continue;
            const SpadesGameBoardPlayerFrame* frame = nullptr;
            for (const auto& candidate : savedFrame->playerFrames)
                if (candidate.seat == player->seat()) frame = &candidate;
            if (!frame) continue;
            SetPlayerWidget(*player, *frame);
            // The first team 0 player met in seat order supplies the bid and tricks for the
            // prediction; a partner found later does not replace them.
            if (player->team() == 0 && !playerBid) {
                playerBid = frame->bid;
                playerTricks = frame->tricksWon;
            }
            if (player->seat() == 0) {
                // A seat starts a round with 13 cards, so a hand of 10 means 3 tricks have been
                // played.
                externalContext()->Set("trickCount", 13 - static_cast<std::int32_t>(frame->hand.size()));
                // A standing nil is a bid too: the same rule as a live bid.
                SetSafeForHudButtons(frame->bid >= 0);
            }
            // The same rule for team 1: its first player stands for the opponents.
            if (player->team() == 1 && !opponentBid) {
                opponentBid = frame->bid;
                opponentTricks = frame->tricksWon;
            }
        }
    }
    const auto* helper = UIHelper::Instance();
    // One team without a bid is enough to show the bidding board: blue 5 and red 0 is still
    // bidding. A missing helper gives the board that shows bids.
    const std::int32_t status =
        helper && (helper->GetBlueTeamBids() < 1 || helper->GetRedTeamBids() < 1) ? ITeamWidget::BoardBidding : ITeamWidget::BoardShowsBids;
    for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()})
        if (widget) widget->SetBoardStatus(status);
    if (helper) {
        if (blueTeamScoreWidget)
            blueTeamScoreWidget->SetBidPenaltyText(PresentationUtil::FinalScorePrediction(
                playerBid.value_or(0), playerTricks.value_or(0), helper->GetBlueTeamBids(), helper->GetBlueTeamTricks(),
                currentConfig));
        if (redTeamScoreWidget)
            redTeamScoreWidget->SetBidPenaltyText(PresentationUtil::FinalScorePrediction(
                opponentBid.value_or(0), opponentTricks.value_or(0), helper->GetRedTeamBids(), helper->GetRedTeamTricks(),
                currentConfig));
    }
    // Comes last, once the cards have been moved to their hands.
    if (choreographer) choreographer->RefreshCards();
}

// Deals a saved hand back to its seat without the usual animation, then restores the avatar's bid
// display. A negative bid means that the seat has not bid yet.
void GameController::SetPlayerWidget(const ISpadesPlayer& player, const SpadesGameBoardPlayerFrame& frame) {
    // An empty hand leaves at once, so the avatar and the nil flag are not touched either.
    if (frame.hand.empty() || !choreographer) return;
    const bool isLocal = dynamic_cast<const ISpadesLocalPlayer*>(&player) != nullptr;
    // Only the local hand is shown, and not while a blind nil is still on offer: with bid -1 and a
    // bonus of 100 the cards stay face down, and with a bonus of 0 or once a bid stands they are
    // turned up.
    const bool faceUp = isLocal && (frame.bid >= 0 || currentConfig.NilBidBlindBonus() <= 0);
    const std::optional<Card> replaced = TableCardChoreographer::superSpadesReplaceCard();
    const auto seat = static_cast<std::size_t>(player.seat());
    SpadesCardFanController* hand = seat < SeatCount ? choreographer->handControllerBySeat[seat].Get() : nullptr;
    SpadesCardFanController* deck = choreographer->deckCardController.Get();
    // The card map stores shared pointers but the caller passes a plain reference, so the owning
    // pointer is looked up on the board. It stays null when the board does not seat this player.
    std::shared_ptr<ISpadesPlayer> shared;
    if (currentGameBoard)
        for (const auto& seated : currentGameBoard->PlayersBySeat())
            if (seated.get() == &player) shared = seated;
    // Taken by value, because the Super Spade swap below changes the card and must not alter the
    // saved frame.
    for (Card card : frame.hand) {
        // The saved hand names the Super Spade, but the table's view belongs to the card it
        // replaces. That card is used for the lookup, and the queued flag records that the swap is
        // still pending.
        if (card == Card::SuperSpade() && replaced) {
            card = *replaced;
            IHumanPlayer::isSuperSpadeQueued = true;
        }
        // Recorded before the checks on the views, so PlayerDealtCard can answer even for a card
        // that has nothing to show on the table.
        TableCardChoreographer::cardsDealtToPlayerMap()[card] = shared;
        if (!hand || !deck) continue;
        const auto found = choreographer->cardControllerByName.find(card.ToString());
        // A card without a visual is passed over, and the rest of the hand is still laid out.
        if (found == choreographer->cardControllerByName.end() || !found->second) continue;
        CardController& view = *found->second;
        choreographer->MoveCard(*deck, *hand, view, 0, {}, false);
        if (faceUp) view.Flip(true, 0);
    }
    // Done once after the loop, when all the cards are in the hand, instead of after each card.
    if (hand) hand->SortAndRearrange();
    if (seat < SeatCount) {
        auto& avatar = avatarWidgetBySeat[seat];
        if (avatar) {
            // Only a nil that still stands shows the nil bubble: bid 0 with no tricks. Bid 0 with
            // 1 trick is a broken nil and closes it, as does a bid of 3 or one not yet made.
            if (frame.bid != 0 || frame.tricksWon > 0)
                avatar->CloseWidget();
            else
                avatar->SetAsNilBidNoAnimation();
            if (frame.bid >= 0)
                avatar->ShowTricksAndBid(frame.tricksWon, frame.bid);
            else
                avatar->ClearTricksAndBid();
        }
        // Marks the nil bid itself, whether or not it has already been broken.
        if (frame.bid == 0) nilBidBySeat[seat] = true;
    }
}

void GameController::SaveLoadCustomTest() { _parts->saves.SaveLoadCustomTest(); }

// Daily deal ---------------------------------------------------------------------------------------------------------

void GameController::OnDailyDealStarted() { _parts->dailyDeal.OnDailyDealStarted(); }

void GameController::OnDailyDealFinished() { _parts->dailyDeal.OnDailyDealFinished(); }

Runtime::Task<> GameController::WaitDailyDealUserResolution(Runtime::CancellationTokenSource* cts) {
    return _parts->dailyDeal.WaitDailyDealUserResolution(cts);
}

Runtime::Task<> GameController::DailyDealRoundOverResolution(ContextPtr eventContext) {
    return _parts->dailyDeal.DailyDealRoundOverResolution(std::move(eventContext));
}

// Queries and helpers --------------------------------------------------------------------------------------------------

std::int32_t GameController::GetTeamTricks(std::int32_t team) const {
    // There is no board between the end of one game and the set-up of the next, and the answer is
    // 0 then.
    return currentGameBoard ? currentGameBoard->GetTeamTricks(team) : 0;
}

std::int32_t GameController::GetTeamBids(std::int32_t team) const {
    return currentGameBoard ? currentGameBoard->GetTeamBid(team) : 0;
}

void GameController::SetNextRoundCustomDeck(std::shared_ptr<IDeck> deck) {
    // Without a running game the deck is dropped, not kept for the next one.
    if (currentGameBoard) currentGameBoard->SetNextRoundCustomDeck(std::move(deck));
}

SpadesCardFanController* GameController::GetPlayerHandController(std::int32_t seat) const {
    return choreographer ? choreographer->GetPlayerHandController(seat) : nullptr;
}

GameBoardArea* GameController::GetGameBoardArea() const { return choreographer ? choreographer->GetGameBoardArea() : nullptr; }

std::shared_ptr<ISpadesPlayer> GameController::PlayerDealtCard(const Card& card) const {
    const auto& dealt = TableCardChoreographer::cardsDealtToPlayerMap();
    // Looked up with find so that asking about a card nobody was dealt gives null and does not add
    // an entry to the map.
    const auto found = dealt.find(card);
    return found == dealt.end() ? nullptr : found->second;
}

std::vector<std::pair<std::int32_t, Card>> GameController::GetCardsLeftToPlayLastTrick() const {
    return choreographer ? choreographer->GetCardsLeftToPlayLastTrick() : std::vector<std::pair<std::int32_t, Card>>{};
}

// Optional, and off unless the remote config turns it on. It also needs a parent to sit in and is
// left out during a daily deal.
void GameController::CreateTotalScoreWidget() {
    if (!totalScoreWidgetParent || _parts->table.DailyDealActive() || !Remote(_services._remoteConfigService, "totalScoreWidget.active", false))
        return;
    // Compared in lower case, so "WithArrow" and "witharrow" mean the same. An unknown style falls
    // back to the basic widget.
    const std::string style = Lower(Remote<std::string>(_services._remoteConfigService, "totalScoreWidget.style", "basic"));
    const std::string id = style == "witharrow" ? "Widget.TotalScore.WithArrow" : "Widget.TotalScore.Basic";
    auto assets = GameSystems::TryGet<IGameAssetData>();
    auto instantiator = GameSystems::TryGet<IAssetInstantiator>();
    if (!assets || !instantiator) return;
    auto reference = assets->GetAssetReferenceByName(GameAssetType::WidgetAssets, id);
    // A name missing from the catalogue is logged, and the table goes on without the widget.
    if (!reference) {
        _parts->table.LogError("The total-score widget " + id + " is not in the asset catalogue");
        return;
    }
    auto widget = instantiator->Instantiate(reference, totalScoreWidgetParent.Get());
    // The widget is initialised only if it was created and holds the expected component; otherwise
    // the step is passed over.
    if (auto* controller = widget ? widget->GetComponentInChildren<ITotalScoreWidget>(true) : nullptr)
        controller->InitializeWidget();
}

}  // namespace Tarnwick::Spades
