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

// The advert placements the table asks for, as the flag values the advert rules read.
enum class InterstitialPlacements : std::int32_t {
    BeforeRoundOver = 2,
    RoundOverDismiss = 4,
    OverRoundOver = 8,
    OverGameOver = 16,
};
constexpr const char* SaveLoadCategory = "Save/Load";

// Hands the board's events to the controller while it exists; a board that outlives its scene finds a
// cancelled game instead of a destroyed table.
class EventForwarder final : public ISpadesGameEventHandler {
public:
    explicit EventForwarder(GameController& controller) : _controller(controller) {}
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext,
                              Runtime::CancellationToken cancellationToken) override {
        GameController* controller = _controller.Get();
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

template <class T>
T Remote(const std::shared_ptr<RemoteConfigService>& remote, const std::string& name, T fallback) {
    if (!remote) return fallback;
    return remote->GetVariable<T>(name, fallback);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::int32_t SeatOf(const Context& context) {
    std::shared_ptr<ISpadesPlayer> player;
    if (!context.TryGetAs("player", player) || !player) return -1;
    return player->seat();
}

Runtime::Task<> WaitForFlag(std::shared_ptr<bool> flag, Runtime::CancellationToken token) {
    return Runtime::WaitUntil([flag] { return *flag; }, std::move(token));
}

std::string ErrorText(const std::exception& error) { return error.what(); }

}  // namespace

GameController::GameController() = default;
GameController::~GameController() = default;

// Set-up ---------------------------------------------------------------------------------------------------------

void GameController::Awake() {
    SetInstance(this);
    _debug = GameSystems::TryGet<IDebug>();
    _objectiveSystem = GameSystems::TryGet<IObjectiveSystem>();
    _remoteConfigService = GameSystems::TryGet<RemoteConfigService>();
    _onTheRailsManager = GameSystems::TryGet<IOnTheRailsManager>();
    _dailyDealService = GameSystems::TryGet<IDailyDealService>();
    _ftueService = GameSystems::TryGet<IFtueService>();
    _replayRoundService = GameSystems::TryGet<IReplayRoundService>();
    _gameData = GameSystems::TryGet<IGameData>();
    _statistics = GameSystems::TryGet<IStatistics>();
    _offlineLeagueService = GameSystems::TryGet<IOfflineLeague>();
    _conditionSystem = GameSystems::TryGet<IConditionSystem>();
    _aiProfilesProvider = GameSystems::TryGet<AiProfilesProvider>();
    if (!_ftueService) _ftueService = std::make_shared<NoFtueService>();
    _eventForwarder = std::make_shared<EventForwarder>(*this);
    if (auto container = std::dynamic_pointer_cast<ServiceLocatorContainer>(GameSystems::Container()))
        container->AddService<IRunningGame>(std::make_shared<RunningGameForwarder>(*this));
    if (choreographer) {
        const Runtime::Ref<GameController> self(this);
        choreographer->saveForRecovery = [self] {
            if (self) self->QueueRecoverySave();
        };
        choreographer->trickScored = [self](ContextPtr context, Runtime::CancellationToken token) -> Runtime::Task<> {
            if (!self) return Runtime::CompletedTask();
            return self->TrickScored(std::move(context), std::move(token));
        };
    }

    if (auto* loop = Runtime::FrameLoop::TryCurrent()) {
        _sceneLoadedCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({DestroyCancellationToken()}));
        loop->Scenes().SceneLoaded().Subscribe(_sceneLoadedCts->Token(),
                                               [this](Runtime::Scene& scene) { OnGameSceneLoaded(scene); });
    }
    _waitDailyDealResultCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({DestroyCancellationToken()}));
    _dailyDealResolutionCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({DestroyCancellationToken()}));
}

void GameController::OnGameSceneLoaded(Runtime::Scene& scene) {
    if (scene.Name() != GameSceneName) {
        LogWarning("Did not send out an Analytics event as the loaded scene: " + scene.Name() +
                   " was not: GameScene.\nIf expecting the GameScene here investigate if the GameScene name has changed");
        return;
    }
    if (onGameSceneLoaded) onGameSceneLoaded();
    if (_sceneLoadedCts) _sceneLoadedCts->Cancel();
}

void GameController::OnDestroy() {
    // A request the human player still waits on dies with the scene; its contexts must not keep the
    // player (and with it the game) alive.
    if (currentGameBoard)
        for (const auto& player : currentGameBoard->PlayersBySeat())
            if (auto* human = dynamic_cast<HumanPlayer*>(player.get())) human->LeaveTable();
    if (_observing) {
        NotificationManager::RemoveObserver(this);
        NotificationManager::RemoveAllAwaitableListener(this);
    }
    if (instance() == this) SetInstance(nullptr);
    _saveHold.reset();
}

Runtime::Task<> GameController::Start() { return StartSequence(); }

Runtime::Task<> GameController::StartSequence() {
    const Runtime::CancellationToken token = DestroyCancellationToken();
    try {
        auto firstFrame = Runtime::NextFrame(token);
        co_await firstFrame;
        Log("Starting up");
        SetSafeForHudButtons(false);
        if (choreographer) choreographer->InitCardAnimationSpeeds();
        auto initializing = saveLoad()->Initialize();
        co_await initializing;

        currentConfig = CreateConfig();
        Log("Spades Game Config: " + JsonExtensions::ToJsonPretty(currentConfig));

        currentDeck = CreateDeck();
        if (choreographer) {
            auto preparing = choreographer->PrepareVisualCards(*currentDeck);
            co_await preparing;
        }
        Log("Cards have been prepared!");

        activeGameTimeTracker = ActiveGameTimeTracker::Create(&GetGameObject());
        RegisterSubscriptions();
        if (choreographer)
            for (auto& hand : choreographer->playerHands) hand.clear();

        auto secondFrame = Runtime::NextFrame(token);
        co_await secondFrame;
        auto resuming = ResumeDailyDeal();
        co_await resuming;
        PreStartGame();
        CreateTotalScoreWidget();
        _started = true;
    } catch (const Runtime::OperationCanceledError&) {
        // The scene went before the table was set.
    }
}

void GameController::RegisterSubscriptions() {
    _observing = true;
    if (choreographer) {
        // The choreographer already hears the game speed, the sort style and the Super Spade swap.
    }
    NotificationManager::AddObserver("RequestForfeit", *this, [this](const NotificationPtr&) { Forfeit(); });
    NotificationManager::AddObserver("CustomTest", *this, [this](const NotificationPtr&) {
        if (DebugManager::IsDebug()) SaveLoadCustomTest();
        else LogWarning("\"CustomTest\" is a developer check and is ignored outside development builds");
    });
    NotificationManager::AddObserver("PlayerBidMetSpadeCollision", *this, [this](const NotificationPtr&) { OnTeamBidMet(0); });
    NotificationManager::AddObserver("OpponentBidMetSpadeCollision", *this, [this](const NotificationPtr&) { OnTeamBidMet(1); });
    NotificationManager::AddObserver("DebugReset", *this, [this](const NotificationPtr&) { OnDebugReset(); });
    NotificationManager::AddObserver("RequestSave", *this, [this](const NotificationPtr& n) { OnSaveRequest(n); });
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
    NotificationManager::AddObserver("ChangeBid", *this, [this](const NotificationPtr& n) { OnChangeBid(n); });
}

// Game start ----------------------------------------------------------------------------------------------------

Runtime::Task<> GameController::ResumeDailyDeal() {
    if (!DailyDealCalendarActive() || !_dailyDealService || _dailyDealService->IsActive()) co_return;
    auto resuming = _dailyDealService->ResumeDailyDealGame();
    co_await resuming;
}

void GameController::PreStartGame() {
    const std::string dealKey = _dailyDealService ? _dailyDealService->GetDealGameSaveKey() : std::string();
    const bool dealSaved = !dealKey.empty() && saveLoad()->IsLocalSave(dealKey);
    if (dealSaved && DailyDealCalendarActive() && DailyDealActive()) {
        PreStartingGame(dealKey, false);
        return;
    }
    // The game of a deal that has ended since.
    if (dealSaved && !DailyDealActive()) saveLoad()->DeleteSave(dealKey);
    if (DailyDealCalendarActive() && _dailyDealService && _dailyDealService->GetLoadDefaultGameFlag()) {
        PreStartingGame(_dailyDealService->GetSaveKey(), false);
        _dailyDealService->SetLoadDefaultGameFlag(false);
    } else if (_replayRoundService && _replayRoundService->IsLoadReplayRound()) {
        PreStartingGame(_replayRoundService->GetSaveKey(), true);
        _replayRoundService->SetLoadState(0);
    } else {
        PreStartingGame(recoverySaveGameKey, false);
    }
}

void GameController::PreStartingGame(const std::string& saveKey, bool isReplayRound) {
    std::vector<std::shared_ptr<ISpadesPlayer>> players;
    std::optional<SpadesGameBoardFrame> savedFrame;
    SavedGame savedGame;
    if (saveLoad()->TryLoad(saveKey, savedGame)) {
        Log("Loading from save key: " + saveKey, SaveLoadCategory);
        try {
            players = PrepareSaveLoadedGame(savedGame);
            savedFrame = savedGame.savedFrame;
            if (_dailyDealService && saveKey == _dailyDealService->GetDealGameSaveKey() && !saveKey.empty()) {
                playingDailyDeal = true;
                std::int32_t teamTricks = 0;
                for (const auto& seat : savedFrame->playerFrames)
                    if (seat.team == 0) teamTricks += seat.tricksWon;
                NotificationManager::Post(this, "DailyDealResumed", MakeContext({{"teamTricks", teamTricks}}));
            }
        } catch (const std::exception& error) {
            // A save the board cannot take back is of no use; starting over beats an empty table.
            LogError("The saved game under " + saveKey + " could not be resumed (" + ErrorText(error) +
                     "); starting a new game instead");
            saveLoad()->DeleteSave(saveKey);
            players.clear();
            currentGameBoard.reset();
        }
    }
    if (players.empty()) {
        Log("Loading into a brand new game (no save data loaded)");
        players = GetPlayers(SeatCount);
    }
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
    StartNextGame(std::move(players), !savedFrame.has_value(), isReplayRound);
}

void GameController::StartNextGame(std::vector<std::shared_ptr<ISpadesPlayer>> players, bool newGame,
                                   bool isReplayRound) {
    _runningGame = StartGame(newGame, std::move(players), isReplayRound);
}

std::shared_ptr<ISpadesPlayer> GameController::MakeHumanPlayer(std::int32_t seat, std::int32_t team) {
    Runtime::Ref<SpadesCardFanController> hand;
    if (choreographer) hand = choreographer->handControllerBySeat[static_cast<std::size_t>(seat)];
    return std::make_shared<HumanPlayer>(hand, seat, team, bidLayoutGroup, cardSelectController, _bidPopupController,
                                         _dailyDealPopupController, _ftueService);
}

std::shared_ptr<ISpadesPlayer> GameController::MakeComputerPlayer(const std::string& name, std::int32_t seat,
                                                                  std::int32_t team,
                                                                  std::shared_ptr<Runtime::Random> random) const {
    auto processor = std::make_unique<DataDrivenProcessor>(std::make_shared<ContextValueFetcher>(_debug), _conditionSystem);
    return std::make_shared<SpadesDataDrivenPlayer>(SpadesAIDataContainer::GetData(name), seat, team,
                                                    std::move(processor), std::move(random));
}

std::vector<std::shared_ptr<ISpadesPlayer>> GameController::GetPlayers(std::int32_t numPlayers) {
    std::vector<std::shared_ptr<ISpadesPlayer>> players(static_cast<std::size_t>(numPlayers));
    playerNameBySeat.assign(static_cast<std::size_t>(numPlayers), "");
    playerNameBySeat[0] = HumanPlayerName;
    players[0] = localSeatPlayer ? localSeatPlayer(0, 0) : MakeHumanPlayer(0, 0);
    auto random = std::make_shared<Runtime::Random>();
    if (auto provider = GameSystems::TryGet<AiProfilesProvider>()) currentAiProfileGroup = provider->GetProfileNames(true);
    while (currentAiProfileGroup.size() < 3) currentAiProfileGroup.emplace_back(AiProfilesProvider::emergencyFallbackProfileName);
    std::string line = "Choosing CPU Profiles:";
    for (std::int32_t seat = 1; seat < numPlayers; ++seat) {
        const std::string& name = currentAiProfileGroup[static_cast<std::size_t>(seat - 1) % currentAiProfileGroup.size()];
        const std::int32_t team = tempFakeTeamsEnabled ? (seat & 1) : seat;
        line += fmt::format(fmt::runtime(team != 0 ? " [{0}]Opponent " : " [{0}]Ally "), seat) + name + ",";
        playerNameBySeat[static_cast<std::size_t>(seat)] = name;
        players[static_cast<std::size_t>(seat)] = MakeComputerPlayer(name, seat, team, random);
    }
    Log(line);
    return players;
}

std::shared_ptr<IDeck> GameController::CustomDeckNamed(const std::string& name) const {
    std::shared_ptr<const CustomDeckData> row;
    if (!_gameData || name.empty() || !_gameData->TryGetData(name, row) || !row) return nullptr;
    return std::make_shared<DeckCustom>(row);
}

SpadesGameBoardConfig GameController::CreateConfig() {
    if (_statistics && _statistics->Get("lifetimeGameCount") > 0) return SpadesGameRulesHelper::GetStandardConfig();
    if (!_ftueService->GetOnboardingRoundActive()) {
        const std::string name = _ftueService->GetFtueDeckName();
        if (CustomDeckNamed(name))
            nextCustomDeckName() = name;
        else
            LogError(fmt::format("Could not find a custom deck by the name of [{0}], cards will be randomized", name));
    }
    return SpadesGameRulesHelper::GetFTUEConfig();
}

std::shared_ptr<IDeck> GameController::CreateDeck() {
    if (Remote(_remoteConfigService, "deckStacked.active", false)) return std::make_shared<DeckStacked>(true);
    return std::make_shared<Deck>(1, true);
}

Runtime::Task<> GameController::StartGame(bool newGame, std::vector<std::shared_ptr<ISpadesPlayer>> players,
                                          bool isReplayRound) {
    const Runtime::CancellationToken token = DestroyCancellationToken();
    if (!_saveHold) _saveHold.emplace();
    overTricksBySeat.assign(players.size(), 0);
    try {
        if (newGame) {
            if (avatarsOutOfScreen) {
                TransitionSeatPanels(true);
                avatarsOutOfScreen = false;
            }
            if (activeGameTimeTracker) activeGameTimeTracker->SetGameTime(0);
            gameStartTimeStamp = 0;
            gameStartRealTimeStamp = RealTime();
            ContextPtr startContext = MakeContext();
            currentConfig = CreateConfig();
            std::shared_ptr<IDeck> deck = currentDeck;
            if (auto custom = CustomDeckNamed(nextCustomDeckName())) {
                deck = custom;
                nextCustomDeckName().clear();
            }
            playingDailyDeal = false;
            if (DailyDealCalendarActive() && nextCustomDeck() && DailyDealActive()) {
                playingDailyDeal = true;
                deck = nextCustomDeck();
                nextCustomDeck().reset();
                const SpadesGameBoardConfig fresh = CreateConfig();
                currentConfig = SpadesGameBoardConfig(fresh.ScoreTarget(), fresh.NilBidScore(), fresh.NilBidBlindBonus(),
                                                      fresh.NilBidPenaltyScore(), fresh.BagPenaltyTarget(),
                                                      fresh.BagPenaltyScore(), fresh.UseBrokenSpades(),
                                                      fresh.ScoreBottom(), 1);
                Log("daily deal config: " + JsonExtensions::ToJsonPretty(currentConfig), DailyDealCategory);
            }
            currentGameBoard = std::make_shared<SpadesGameBoard>(players, currentConfig, deck);
            gameGuid = Runtime::Guid::NewGuid().ToString();
            InjectEngineContext(*startContext);
            if (auto* helper = UIHelper::Instance()) {
                helper->SetCurrentGameConfig(currentConfig);
                helper->SetCurrentGameBoard(currentGameBoard);
            }
            NotificationManager::Post(this, "NewGameStarted", startContext);
        }
        if (isReplayRound && currentGameBoard && _replayRoundService)
            currentGameBoard->PrepareRelayRound(_replayRoundService->GetDeck());
        if (choreographer) choreographer->nilBidBlindBonus = currentConfig.NilBidBlindBonus();
        if (auto* helper = UIHelper::Instance()) {
            helper->SetCurrentGameConfig(currentConfig);
            helper->SetCurrentGameBoard(currentGameBoard);
        }
    } catch (const std::exception& error) {
        // Without a board there is nothing to play: say why, and leave the table to a reload.
        LogError(std::string("The game could not be set up: ") + error.what());
        co_return;
    }

    const std::shared_ptr<SpadesGameBoard> board = currentGameBoard;
    if (!board) co_return;
    try {
        auto settle = Runtime::Delay(1, Runtime::DelayType::Scaled);
        co_await settle;
        Log("Simulation Starting");
        auto running = board->Begin(_eventForwarder, token);
        ContextPtr results = co_await running;
        Log("A Spades Game completed! Results!\n" + (results ? JsonExtensions::ToJsonPretty(*results) : std::string("{}")));
    } catch (const Runtime::OperationCanceledError&) {
        Log("Spades Game cancelled");
    } catch (const std::exception& error) {
        LogError(std::string(error.what()) + "\n");
        // A game that broke off leaves the table without a game: start a fresh one, unless the scene
        // is going anyway or another game has already taken over.
        if (!token.IsCancellationRequested() && currentGameBoard == board) {
            LogError("The game in progress failed; starting a new game");
            saveLoad()->DeleteSave(recoverySaveGameKey);
            currentGameBoard.reset();
            StartNextGame(GetPlayers(SeatCount), true, false);
        }
    }
}

// Events --------------------------------------------------------------------------------------------------------

void GameController::InjectEngineContext(Context& context) const {
    const float active = ActiveTime();
    const float real = RealTime();
    context.Set("gameGuid", gameGuid);
    context.Set("activeGameTime", active);
    context.Set("roundActiveTime", active - roundStartTimeStamp);
    context.Set("roundRealTime", real - roundStartRealTimeStamp);
    context.Set("gameActiveTime", active - gameStartTimeStamp);
    context.Set("gameRealTime", real - gameStartRealTimeStamp);
    context.Set("config", Value(currentConfig));
    context.Set("aiLeftOpponentName", currentAiProfileGroup.size() > 0 ? currentAiProfileGroup[0] : std::string());
    context.Set("aiPartnerName", currentAiProfileGroup.size() > 1 ? currentAiProfileGroup[1] : std::string());
    context.Set("aiRightOpponentName", currentAiProfileGroup.size() > 2 ? currentAiProfileGroup[2] : std::string());
    std::int32_t number = 0;
    if (context.TryGetAs("trickCount", number)) externalContext()->Set("trickCount", number);
    if (context.TryGetAs("round", number)) externalContext()->Set("round", number);
    context.Remove("event");
    context.Remove("eventOrigin");
    std::shared_ptr<ContextArray> seats;
    if (context.TryGetAs("scoreContextBySeat", seats) && seats) {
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

Runtime::Task<> GameController::GameEvent(std::string eventName, ContextPtr eventContext,
                                          Runtime::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    Runtime::CrashReporter::SetCustomKey("LastCoreGameEvent", eventName);
    if (!eventContext) eventContext = MakeContext();
    InjectEngineContext(*eventContext);
    NotificationManager::Post(this, eventName, eventContext);
    return GameEventHandler(std::move(eventName), std::move(eventContext), std::move(cancellationToken));
}

Runtime::Task<> GameController::GameEventHandler(std::string eventName, ContextPtr eventContext,
                                                 Runtime::CancellationToken token) {
    auto pause = Runtime::WaitUntil([] { return !paused(); }, token);
    co_await pause;
    if (eventName == "RoundOver") SetSafeForHudButtons(false);
    if (eventName == "RoundStart" || eventName == "RoundOver" || eventName == "SpadesGameResults")
        FollowTheTable(eventName, eventContext);
    auto awaitable = std::make_shared<Notification>(this, eventName, eventContext);
    auto posting = NotificationManager::PostAwaitableNotification(awaitable);
    co_await posting;
    std::exception_ptr failure;
    try {
        auto presenting = Dispatch(eventName, eventContext, token);
        co_await presenting;
    } catch (const Runtime::OperationCanceledError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        LogError(eventName + " threw an exception, logging below and carrying on as if nothing happened\n" + what);
    }
    if (eventName != "RoundStart" && eventName != "RoundOver" && eventName != "SpadesGameResults")
        FollowTheTable(eventName, eventContext);
    // The ends of the steps a resumed game does not play again: the bids, a trick with its last event,
    // the round's scores with their presentation.
    const bool stepDone = eventName == "BiddingOver" || eventName == "PostPlayerTrickWon" || eventName == "RoundOver";
    if (stepDone && currentGameBoard && !forfeitRequested) SaveForRecovery();
}

Runtime::CancellationToken GameController::ResolutionToken() const {
    return _dailyDealResolutionCts ? _dailyDealResolutionCts->Token() : Runtime::CancellationToken();
}

Runtime::Task<> GameController::Dispatch(const std::string& eventName, ContextPtr eventContext,
                                         Runtime::CancellationToken token) {
    if (eventName == "RoundStart") return RoundStart(std::move(eventContext), std::move(token));
    if (eventName == "CardDealt") {
        if (!choreographer) return Runtime::CompletedTask();
        if (auto* helper = UIHelper::Instance()) helper->InjectCardDealtData(eventContext);
        return choreographer->CardDealt(std::move(eventContext), std::move(token));
    }
    if (eventName == "BiddingStart") return BiddingStart(std::move(token));
    if (eventName == "BidMade") return BidMade(std::move(eventContext), std::move(token));
    if (eventName == "CardPlayed") {
        if (auto* helper = UIHelper::Instance()) helper->InjectCardPlayedData(eventContext);
        if (!choreographer) return Runtime::CompletedTask();
        return choreographer->CardPlayed(std::move(eventContext), std::move(token));
    }
    if (eventName == "TrickWon") {
        if (auto* helper = UIHelper::Instance()) helper->InjectTrickWonData(eventContext);
        if (!choreographer) return Runtime::CompletedTask();
        return choreographer->TrickWon(std::move(eventContext), ResolutionToken());
    }
    if (eventName == "Scored") return Scored(std::move(eventContext), std::move(token));
    if (eventName == "RoundOver") return RoundOver(std::move(eventContext), ResolutionToken());
    if (eventName == "SpadesGameResults") return GameOver(std::move(eventContext), std::move(token));
    static const std::vector<std::string> silent{"BiddingOver",        "SuperSpadeUsed",  "PostPlayerTrickWon",
                                                 "TrickStart",         "DrawForDealer",   "DrawForDealerWinner",
                                                 "PointDoublerUsed",   "HotHandUsed"};
    if (std::find(silent.begin(), silent.end(), eventName) != silent.end()) return Runtime::CompletedTask();
    return UnknownEvent(eventName, eventContext, std::move(token));
}

Runtime::Task<> GameController::UnknownEvent(const std::string& eventName, const ContextPtr& eventContext,
                                             Runtime::CancellationToken token) {
    const std::int32_t seat = eventContext ? SeatOf(*eventContext) : -1;
    if (seat >= 0)
        LogError(fmt::format("Spades Game Event {0} for seat [{1}] occured, needs hookin' up!", eventName, seat));
    else
        LogError("Spades Game Event " + eventName + " occured, needs hookin' up!");
    return Runtime::Delay(3000, Runtime::DelayType::Scaled, std::move(token));
}

// Round start, bidding and scoring ---------------------------------------------------------------------------

void GameController::SetSafeForHudButtons(bool isSafe) {
    externalContext()->Set("isSafeTimeForHudButtons", isSafe);
    NotificationManager::Post(this, "SafeTimeForHudButtons", externalContext());
}

void GameController::SlideScoreBoards(bool slideIn) {
    if (!blueTeamScoreWidget || !redTeamScoreWidget) {
        LogWarning("Attempted to 'SlideScoreBoards' while one of the widgets is null");
        return;
    }
    if (auto* transitions = UIElementsTransitionManager::Instance()) {
        transitions->TransitionUIElement(blueTeamScoreWidget->GetTransform(), slideIn, {});
        transitions->TransitionUIElement(redTeamScoreWidget->GetTransform(), slideIn, {});
    }
    bidWidgetsOutOfScreen = !slideIn;
}

void GameController::TransitionSeatPanels(bool intoScreen) {
    auto* transitions = UIElementsTransitionManager::Instance();
    if (!transitions) return;
    for (const auto& panel : playerWidgetBySeat)
        if (panel) transitions->TransitionUIElement(panel->GetTransform(), intoScreen, {});
}

ITeamWidget* GameController::TeamWidget(std::int32_t team) const {
    return team == 0 ? blueTeamScoreWidget.Get() : redTeamScoreWidget.Get();
}

void GameController::ShowAvatars() {
    for (const auto& avatar : avatarWidgetBySeat)
        if (avatar) avatar->Show();
}

void GameController::HideAvatars() {
    for (const auto& avatar : avatarWidgetBySeat)
        if (!avatar) return;
    for (const auto& avatar : avatarWidgetBySeat) avatar->Hide();
}

Runtime::Task<> GameController::RoundStart(ContextPtr eventContext, Runtime::CancellationToken token) {
    auto* helper = UIHelper::Instance();
    if (helper) helper->InjectRoundStartData(eventContext);
    if (_replayRoundService) Save(_replayRoundService->GetSaveKey());
    if (DailyDealActive()) {
        externalContext()->Set("isDailyDealGame", true);
        eventContext->Set("isDailyDealGame", true);
    }
    bool isReDeal = false;
    if (eventContext->TryGetAs("isReDeal", isReDeal) && isReDeal) {
        if (choreographer) {
            auto resetting = choreographer->ResetCards();
            co_await resetting;
        }
        externalContext()->Set("isReDeal", true);
        auto settle = Runtime::Delay(330, Runtime::DelayType::Scaled, token);
        co_await settle;
    }
    if (_statistics) _statistics->Set("playerHighValueCardNum", 0, eventContext);
    if (_onTheRailsManager && _onTheRailsManager->IsOnTheRails(*eventContext))
        Log("a new round has started and it is *On The Rails*");
    playersBid = 0;
    if (choreographer) choreographer->ResetDeal();
    if (Runtime::KeyValueStore::HasShared()) {
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::BlueTeamRoundBags, 0);
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::RedTeamRoundBags, 0);
    }
    for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()}) {
        if (!widget) continue;
        widget->SetWidgetState(ITeamWidget::StateNormal);
        widget->ResetScores();
        widget->BlankOutScores();
    }
    blueTeamBidAlreadyMet = redTeamBidAlreadyMet = false;
    roundStartTimeStamp = ActiveTime();
    roundStartRealTimeStamp = RealTime();
    if (helper) helper->ResetRoundData();
    if (choreographer) {
        for (const auto& [name, view] : choreographer->cardControllerByName)
            if (view) view->GetTransform().SetLocalScale({_defaultCardScale, _defaultCardScale, _defaultCardScale});
    }
    auto popupClosed = std::make_shared<bool>(false);
    if (isFirstRound() && SessionManager::IsFirstSession()) {
        std::weak_ptr<SpadesGameBoard> board = currentGameBoard;
        std::shared_ptr<IFtueService> ftue = _ftueService;
        auto flow = _ftueService->StartFtuePopupFlow([popupClosed, board, ftue](bool closed) {
            if (auto running = board.lock()) running->SetNextRoundCustomDeck(ftue->GetDeck());
            *popupClosed = closed;
        });
        co_await flow;
        isFirstRound() = false;
    } else {
        *popupClosed = true;
    }
    if (helper) helper->InjectRoundStartData(eventContext);
    auto waiting = WaitForFlag(popupClosed, token);
    co_await waiting;
}

Runtime::Task<> GameController::BiddingStart(Runtime::CancellationToken) {
    if (!bidWidgetsOutOfScreen) return Runtime::CompletedTask();
    const auto* helper = UIHelper::Instance();
    SlideScoreBoards(true);
    for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()})
        if (widget) widget->SetBoardStatus(ITeamWidget::BoardBidding);
    if (helper && helper->GetCurrentRound() == 1) {
        for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()})
            if (widget) widget->SetTotalScoreText("---");
    } else {
        if (blueTeamScoreWidget) blueTeamScoreWidget->UpdatePlayerTotalScoreText();
        if (redTeamScoreWidget) redTeamScoreWidget->UpdateOpponentTotalScoreText();
    }
    return Runtime::CompletedTask();
}

Runtime::Task<> GameController::BidMade(ContextPtr eventContext, Runtime::CancellationToken token) {
    auto* helper = UIHelper::Instance();
    if (helper) helper->InjectBidMadeData(eventContext);
    std::shared_ptr<ISpadesPlayer> player;
    std::int32_t bid = 0;
    SpadesGameBoardConfig config;
    if (eventContext->TryGetAs("player", player) && player && eventContext->TryGetAs("bid", bid) &&
        eventContext->TryGetAs("config", config)) {
        const std::int32_t seat = player->seat();
        if (helper) helper->SetPlayerBidStatus(seat, bid >= 0);
        const float displaySeconds = bidMadeSeconds * (choreographer ? choreographer->timingMultiplier : 1.0f);
        ++playersBid;
        if (seat == 0) {
            hasPlayerBid = true;
            SetSafeForHudButtons(true);
            if (cardSelectController) cardSelectController->SetEnabled(true);
            for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()})
                if (widget) widget->SetBoardStatus(ITeamWidget::BoardShowsBids);
            if (_statistics) _statistics->Increment(fmt::format("{0}{1}", "bidCount", bid), 1, eventContext);
        }
        if (hasPlayerBid && helper) {
            const std::int32_t blueBids = helper->GetBlueTeamBids();
            const std::int32_t redBids = helper->GetRedTeamBids();
            if (blueTeamScoreWidget) {
                blueTeamScoreWidget->SetBidPenaltyText(PresentationUtil::FinalScorePrediction(bid, 0, blueBids, 0, config));
                blueTeamScoreWidget->SetBid(blueBids);
            }
            if (redTeamScoreWidget) {
                redTeamScoreWidget->SetBidPenaltyText(PresentationUtil::FinalScorePrediction(bid, 0, redBids, 0, config));
                redTeamScoreWidget->SetBid(redBids);
            }
        }
        if (bid == 0) {
            if (seat >= 0 && seat < SeatCount) {
                if (auto& avatar = avatarWidgetBySeat[static_cast<std::size_t>(seat)]) avatar->SetAsNilBid();
                nilBidBySeat[static_cast<std::size_t>(seat)] = true;
            }
            if (helper) helper->SetNilBidStatus(seat, true);
        }
        ShowBidBubble(seat, bid);
        auto resultDismissed = std::make_shared<bool>(false);
        if (seat == 2 && bid == 0) {
            auto showing = ShowPopupAndWait("Popup.PartnerNilBidConfirmationPopup", PopupType::PriorityPopup, nullptr, token);
            co_await showing;
        }
        *resultDismissed = true;
        const std::string name = PlayerName(seat);
        Log(fmt::format("{0} has bid {1} - awaiting Bid Info Widget for visualization timing of [{2}] seconds", name, bid,
                        displaySeconds));
        std::int32_t scripted = 0;
        if (_onTheRailsManager && _onTheRailsManager->TryGetBid(*eventContext, scripted))
            Log(fmt::format("OnTheRails Verification: Player Seat [{0}] has an On Rails bid of {1}, is that what they bid? {2}",
                            seat, scripted, scripted == bid ? "True" : "False"));
        auto display = Runtime::Delay(static_cast<int>(displaySeconds * 1000.0f), Runtime::DelayType::Scaled, token);
        co_await display;
        if (choreographer && seat > 0 && seat < SeatCount) {
            if (auto& fan = choreographer->handControllerBySeat[static_cast<std::size_t>(seat)]; fan && !fan->_isPlayerHand) {
                fan->ResetTempCards();
                // The views dealt to the seat take the placeholders' places; one the fan already lays
                // out is not added twice.
                const std::vector<Runtime::Ref<CardController>> views = choreographer->playerHands[static_cast<std::size_t>(seat)];
                for (const auto& view : views) {
                    if (!view) continue;
                    Runtime::GameObject& rect = view->cardRectTransform ? *view->cardRectTransform.Get() : view->GetGameObject();
                    if (!fan->Holds(rect)) fan->AddCard(rect, true, true);
                }
            }
        }
    }
    ShowAvatars();
}

void GameController::FollowTheTable(const std::string& eventName, const ContextPtr& eventContext) {
    if (eventName == "RoundStart") {
        TurnTo(-1);
        for (const auto& avatar : avatarWidgetBySeat)
            if (avatar) avatar->ClearTricksAndBid();
        return;
    }
    if (eventName == "RoundOver" || eventName == "SpadesGameResults") {
        TurnTo(-1);
        return;
    }
    if (!currentGameBoard) return;
    const SpadesGameBoard& board = *currentGameBoard;
    const std::int32_t seats = board.NumberOfSeats();
    if (seats <= 0) return;
    // The next seat from the lead on that still has to bid; none once all have.
    const auto nextBidder = [&]() -> std::int32_t {
        const auto& bids = board.BidBySeat();
        for (std::int32_t k = 0; k < seats; ++k) {
            const std::int32_t seat = (board.CurrentLeadSeat() + k) % seats;
            if (static_cast<std::size_t>(seat) < bids.size() && bids[static_cast<std::size_t>(seat)] == SpadesGameBoard::needsBidAmount)
                return seat;
        }
        return -1;
    };
    if (eventName == "BiddingStart") {
        TurnTo(nextBidder());
    } else if (eventName == "BidMade") {
        RefreshTricksAndBids();
        TurnTo(nextBidder());
    } else if (eventName == "BiddingOver") {
        TurnTo(board.CurrentLeadSeat());
    } else if (eventName == "CardPlayed") {
        std::shared_ptr<ISpadesPlayer> player;
        std::vector<Card> trick;
        if (!eventContext || !eventContext->TryGetAs("player", player) || !player) return;
        const bool trickFull = eventContext->TryGetAs("trick", trick) && static_cast<std::int32_t>(trick.size()) >= seats;
        TurnTo(trickFull ? -1 : (player->seat() + 1) % seats);
    } else if (eventName == "TrickWon") {
        RefreshTricksAndBids();
        std::shared_ptr<ISpadesPlayer> player;
        if (!eventContext || !eventContext->TryGetAs("player", player) || !player) return;
        // The winner leads the next trick, when there is one.
        const auto seat = static_cast<std::size_t>(player->seat());
        const auto& hands = board.HandBySeat();
        TurnTo(seat < hands.size() && !hands[seat].empty() ? player->seat() : -1);
    }
}

void GameController::TurnTo(std::int32_t seat) {
    for (std::size_t index = 0; index < avatarWidgetBySeat.size(); ++index)
        if (auto& avatar = avatarWidgetBySeat[index]) avatar->ShowTurn(static_cast<std::int32_t>(index) == seat);
}

void GameController::RefreshTricksAndBids() {
    if (!currentGameBoard) return;
    const auto& bids = currentGameBoard->BidBySeat();
    const auto& tricks = currentGameBoard->TricksWonBySeat();
    for (std::size_t seat = 0; seat < avatarWidgetBySeat.size(); ++seat) {
        auto& avatar = avatarWidgetBySeat[seat];
        if (!avatar) continue;
        if (seat < bids.size() && seat < tricks.size() && bids[seat] >= 0)
            avatar->ShowTricksAndBid(tricks[seat], bids[seat]);
        else
            avatar->ClearTricksAndBid();
    }
}

// The bid appears at the bidder's seat while the table waits the bid's display time, then flies to the
// team's panel.
void GameController::ShowBidBubble(std::int32_t seat, std::int32_t bid) {
    auto* tooltips = ToolTipSystem::Instance();
    if (!tooltips || seat < 0 || seat >= SeatCount) return;
    if (ToolTipStyle_BidBubble* bubble = tooltips->GenerateBidBubbleToolTip(seat, bid)) {
        bubble->InitializeToolTip(seat, bid);
        bubble->StartAnimation().Forget();
    }
}

Runtime::Task<> GameController::Scored(ContextPtr eventContext, Runtime::CancellationToken) {
    if (auto* helper = UIHelper::Instance()) helper->InjectScoredData(eventContext);
    std::shared_ptr<ISpadesPlayer> player;
    std::int32_t scoreAdded = 0, bid = 0, tricksWon = 0;
    if (eventContext->TryGetAs("player", player) && player && eventContext->TryGetAs("scoreAdded", scoreAdded) &&
        eventContext->TryGetAs("bid", bid) && eventContext->TryGetAs("tricksWon", tricksWon) && scoreAdded >= 1) {
        const auto seat = static_cast<std::size_t>(player->seat());
        if (seat < overTricksBySeat.size()) overTricksBySeat[seat] += tricksWon - bid;
    }
    return Runtime::CompletedTask();
}

void GameController::OnChangeBid(const NotificationPtr& notification) {
    std::int32_t newBid = 0;
    if (!notification || !notification->data || !notification->data->TryGetAs("newBid", newBid) || !currentGameBoard)
        return;
    const std::int32_t before = currentGameBoard->GetTeamBid(0);
    currentGameBoard->ChangePlayerTeamBid(newBid);
    if (auto* helper = UIHelper::Instance()) helper->SetPlayerTeamBids(newBid);
    blueTeamBidAlreadyMet = true;
    RefreshTricksAndBids();
    Log(fmt::format("changed bid from: {0} to: {1}", before, currentGameBoard->GetTeamBid(0)));
}

void GameController::OnTeamBidMet(std::int32_t team) {
    ITeamWidget* widget = TeamWidget(team);
    const auto* helper = UIHelper::Instance();
    if (!widget || !helper) return;
    const std::int32_t bids = team == 0 ? helper->playerTeamData().bids : helper->opponentTeamData().bids;
    widget->PlayScoreVfx(bids * 10).Forget();
    widget->TeamBidMet(team);
}

// Trick presentation: the HUD's half ------------------------------------------------------------------------------

Runtime::Task<> GameController::TrickScored(ContextPtr eventContext, Runtime::CancellationToken token) {
    std::shared_ptr<ISpadesPlayer> player;
    Card card;
    std::int32_t tricksWonTotal = 0, bid = 0, teamTricks = 0, teamBid = 0;
    SpadesGameBoardConfig config;
    if (!eventContext->TryGetAs("player", player) || !player || !eventContext->TryGetAs("card", card) ||
        !eventContext->TryGetAs("tricksWonTotal", tricksWonTotal) || !eventContext->TryGetAs("bid", bid))
        co_return;
    const std::int32_t seat = player->seat();
    std::int32_t prediction = 0;
    if (eventContext->TryGetAs("teamTricks", teamTricks) && eventContext->TryGetAs("teamBid", teamBid) &&
        eventContext->TryGetAs("config", config)) {
        auto* helper = UIHelper::Instance();
        const std::string icon = Remote<std::string>(_remoteConfigService, "nilBid.bustWidgetIcon", "");
        if (helper && seat >= 0 && seat < SeatCount && helper->GetNilBidStatus(seat)) {
            if (auto& avatar = avatarWidgetBySeat[static_cast<std::size_t>(seat)]) avatar->NilBidBust();
            nilBidBySeat[static_cast<std::size_t>(seat)] = false;
            helper->SetNilBidStatus(seat, false);
            auto announcing = IAnnouncementManager::Instance()->PlayAnnouncement("Announcement.NilBidBust", 0, seat,
                                                                                   AnnouncementStyle::DelayNoSkip, nullptr);
            co_await announcing;
            if (ITeamWidget* widget = TeamWidget(player->team() == 0 ? 0 : 1)) {
                widget->PlayScoreVfx(config.NilBidPenaltyScore()).Forget();
                if (icon == "IconOnWidget") widget->ShowNilBustIcon();
            }
        }
        prediction = PresentationUtil::FinalScorePrediction(bid, tricksWonTotal, teamBid, teamTricks, config);
        const bool bidMetEnabled = Remote(_remoteConfigService, "experiences.bidMetEnabled", true);
        const bool opponentBidMetEnabled = Remote(_remoteConfigService, "experiences.opponentBidMetEnabled", false);
        const bool bagAnimationEnabled = Remote(_remoteConfigService, "BagAnimationEnabled", true);
        if (choreographer) choreographer->PlayTrickWonSound();
        const bool playerTeam = player->team() == 0;
        ITeamWidget* widget = TeamWidget(playerTeam ? 0 : 1);
        if (teamTricks > teamBid) {
            if (choreographer) choreographer->RaiseTeamBags(playerTeam ? 0 : 1);
            if (widget && bagAnimationEnabled) {
                auto vfx = widget->PlayScoreVfx(1);
                auto bag = widget->ShowBagAnimation();
                co_await vfx;
                co_await bag;
            }
        }
        if (playerTeam) NotificationManager::Post(this, TableCardChoreographer::CardsMovedToScoreboardNotification, eventContext);
        bool& alreadyMet = playerTeam ? blueTeamBidAlreadyMet : redTeamBidAlreadyMet;
        if (teamTricks < teamBid) {
            if (playerTeam && currentGameBoard) {
                const auto& board = *currentGameBoard;
                prediction = PresentationUtil::FinalScorePrediction(board.GetPlayerBid(seat), board.GetPlayerTricks(seat),
                                                                    board.GetTeamBid(0), board.GetTeamTricks(0), config);
                if (widget) {
                    widget->SetBidPenaltyText(prediction);
                    widget->SetBid(board.GetTeamBid(0));
                    widget->SetTricks(board.GetTeamTricks(0));
                }
            } else if (widget && helper) {
                widget->SetBidPenaltyText(prediction);
                widget->SetBid(helper->GetRedTeamBids());
                widget->SetTricks(helper->GetRedTeamTricks());
            }
        } else {
            if (alreadyMet) {
                if (widget) widget->SetBidPenaltyText(prediction);
            } else {
                alreadyMet = true;
            }
            if (teamTricks == teamBid) {
                if (playerTeam && widget && helper) widget->SetTricks(helper->GetBlueTeamTricks());
                const bool announce = playerTeam ? bidMetEnabled : opponentBidMetEnabled;
                if (!announce) {
                    if (widget) {
                        widget->PlayScoreVfx(teamBid * 10).Forget();
                        widget->TeamBidMet(playerTeam ? 0 : 1);
                    }
                } else {
                    auto announcing = PlayAnnouncement(playerTeam ? "Announcement.BidMet" : "Announcement.BidMetOpponent", -1);
                    co_await announcing;
                    if (playerTeam && DailyDealJudgedAt("PostAnnouncementBidMet")) {
                        auto choice = AwaitDailyDealChoice(nullptr);
                        co_await choice;
                    }
                }
                if (widget) widget->SetBidPenaltyText(prediction);
            }
        }
    }
    const std::string name = PlayerName(seat);
    Log(fmt::format("{0} won the trick with a {1}! ", name, card.ToString()) +
        fmt::format("Total Tricks Won for them: {0}, ", tricksWonTotal) + fmt::format("Score Prediction: {0}", prediction));
    token.ThrowIfCancellationRequested();
}

// Round over ---------------------------------------------------------------------------------------------------------

std::string GameController::GetRoundOverAnnouncementName(const ContextArray& seatContext) const {
    std::int32_t player = 0, opponent = 0;
    if (seatContext.size() < 2 || !seatContext[0] || !seatContext[1] || !seatContext[0]->TryGetAs("scoreAdded", player) ||
        !seatContext[1]->TryGetAs("scoreAdded", opponent)) {
        ContextArray copy = seatContext;
        const std::string parent = JsonExtensions::ToJsonPretty(Value(copy));
        const std::string first = seatContext.size() > 0 && seatContext[0] ? JsonExtensions::ToJsonPretty(*seatContext[0]) : "null";
        const std::string second = seatContext.size() > 1 && seatContext[1] ? JsonExtensions::ToJsonPretty(*seatContext[1]) : "null";
        throw std::out_of_range("Could not find data in the given context.\nParent context: " + parent +
                                "\nchild context 1: " + first + "\nchild context 2: " + second);
    }
    std::string name = "Announcement.RoundComplete";
    if (player > opponent)
        name = std::abs(player - opponent) < _roundOverScoreBuffer ? "Announcement.ExcellentRound" : "Announcement.IncredibleRound";
    Log(fmt::format("Showing announcement [{0}], player score: {1}. opponent score: {2}", name, player, opponent));
    return name;
}

Runtime::Task<> GameController::RoundOver(ContextPtr eventContext, Runtime::CancellationToken token) {
    auto preAnnouncement = NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(this, "PreAnnoucementRoundOver", eventContext));
    co_await preAnnouncement;
    if (DailyDealJudgedAt("PostAnnouncementBidMet")) {
        auto resolution = DailyDealRoundOverResolution(eventContext);
        co_await resolution;
        co_return;
    }
    token.ThrowIfCancellationRequested();

    std::shared_ptr<ContextArray> seatList;
    const bool hasSeats = eventContext->TryGetAs("scoreContextBySeat", seatList) && seatList;
    // The same per-seat dictionaries: what is written into them reaches the popup.
    const ContextArray seats = hasSeats ? *seatList : ContextArray{};
    SpadesGameBoardConfig config;
    const bool hasConfig = eventContext->TryGetAs("config", config);
    for (std::size_t i = 0; hasSeats && i < seats.size() && i < SeatCount; ++i) {
        auto celebrating = CelebrateNil(seats[i], static_cast<std::int32_t>(i), hasConfig, config);
        co_await celebrating;
        token.ThrowIfCancellationRequested();
    }

    if (choreographer) choreographer->ClearTopCard();
    for (const char* key : {"topTrickCard", "isReDeal", "hotHandCurrentHighValueCount", "hotHandPreviousHighValueCount",
                            "hotHandTimeToRespond"})
        externalContext()->Remove(key);
    HideAvatars();
    if (auto* tooltips = ToolTipSystem::Instance()) tooltips->DismissActiveToolTip();
    if (auto* helper = UIHelper::Instance()) helper->InjectRoundOverData(eventContext);
    if (!hasSeats || !eventContext->Contains("round")) co_return;

    if (choreographer) choreographer->CollectCards();

    std::int32_t winningTeam = 0, best = 0;
    for (const ContextPtr& seat : seats) {
        std::int32_t added = 0;
        std::shared_ptr<ISpadesPlayer> player;
        if (seat && seat->TryGetAs("scoreAdded", added) && added > best && seat->TryGetAs("player", player) && player) {
            best = added;
            winningTeam = player->team();
        }
    }
    if (winningTeam == 0 && _offlineLeagueService && _offlineLeagueService->IsActive() && !DailyDealActive() && _statistics)
        _statistics->Increment("lifetimeLeaguesRoundWinCount", 1, eventContext);

    for (std::size_t i = 0; i < seats.size(); ++i)
        if (seats[i]) seats[i]->Set("overTricks", i < overTricksBySeat.size() ? overTricksBySeat[i] : 0);
    eventContext->Set("gameScoreTarget", currentConfig.ScoreTarget());
    auto resultsDismissed = std::make_shared<bool>(false);

    if (choreographer) {
        auto reparenting = choreographer->ReparentCardsToHolder(token);
        co_await reparenting;
    }

    std::int32_t number = 0;
    bool isFinalRound = false;
    std::shared_ptr<ISpadesPlayer> seatZero;
    const bool scoresReadable = seats.size() >= 2 && seats[0] && seats[1] && seats[0]->TryGetAs("scoreAdded", number) &&
                                seats[0]->Contains("scoreTotal") && seats[1]->Contains("scoreAdded") &&
                                seats[1]->Contains("scoreTotal") && eventContext->TryGetAs("isFinalRound", isFinalRound) &&
                                seats[0]->TryGetAs("player", seatZero);
    if (scoresReadable) {
        std::int32_t total = 0;
        seats[0]->TryGetAs("scoreTotal", total);
        if (auto* helper = UIHelper::Instance()) helper->SetPlayerTeamPreBoostedFinalScore(total);
        if (isFinalRound) {
            LogWarning("this round is a game winning round, skipping the round over flow.");
            *resultsDismissed = true;
        } else {
            auto presenting = RoundOverPresentation(eventContext, seats, resultsDismissed, token);
            co_await presenting;
        }
    } else {
        // Without readable scores there is no popup to dismiss; the next round must still come.
        LogError("Round over without readable scores: the round-over popup is skipped");
        *resultsDismissed = true;
    }

    if (_ftueService->IsFtueOnboardingActive() && currentGameBoard) currentGameBoard->SetNextRoundCustomDeck(_ftueService->GetDeck());
    DataEvent("PostPopupRoundOver", eventContext);
    playersBid = 0;
    for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()}) {
        if (!widget) continue;
        widget->ResetScores();
        widget->BlankOutScores();
    }
    auto dismissed = WaitForFlag(resultsDismissed, token);
    co_await dismissed;
    eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::RoundOverDismiss));
    NotificationManager::Post(this, "PostPopupRoundOverClose", eventContext);
    auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
    co_await interstitial;
}

Runtime::Task<> GameController::CelebrateNil(ContextPtr seat, std::int32_t index, bool hasConfig,
                                             SpadesGameBoardConfig config) {
    std::int32_t bidSolo = -1, tricksSolo = -1, bid = 0, tricksWon = 0;
    if (!seat || !hasConfig || !seat->Contains("player") || !seat->TryGetAs("bidSolo", bidSolo) ||
        !seat->TryGetAs("tricksSolo", tricksSolo) || !seat->TryGetAs("bid", bid) || !seat->TryGetAs("tricksWon", tricksWon))
        co_return;
    if (bidSolo != 0 || tricksSolo != 0 || !seat->Contains("scoreBreakdown")) co_return;
    ContextPtr breakdown;
    seat->TryGetAs("scoreBreakdown", breakdown);
    const std::int32_t prediction = PresentationUtil::FinalScorePrediction(bidSolo, tricksSolo, bid, tricksWon, config);
    std::int32_t nilScore = 0, blindScore = 0;
    if (breakdown && breakdown->TryGetAs("nilScore", nilScore) && breakdown->TryGetAs("nilBlindScore", blindScore))
        nilScore += blindScore;
    const bool playerTeam = index == 0 || index == 2;
    if (auto& avatar = avatarWidgetBySeat[static_cast<std::size_t>(index)]) avatar->NilBidWin();
    auto announcing = IAnnouncementManager::Instance()->PlayAnnouncement(
        playerTeam ? "Announcement.PlayerTeamNilBidWin" : "Announcement.OpponentTeamNilBidWin", 0, index,
        AnnouncementStyle::DelayNoSkip, nullptr);
    co_await announcing;
    if (ITeamWidget* widget = TeamWidget(playerTeam ? 0 : 1)) {
        widget->SetBidPenaltyText(prediction + nilScore);
        auto vfx = widget->PlayScoreVfx(nilScore);
        co_await vfx;
    }
}

Runtime::Task<> GameController::RoundOverPresentation(ContextPtr eventContext, ContextArray seats,
                                                      std::shared_ptr<bool> resultsDismissed,
                                                      Runtime::CancellationToken token) {
    const std::string name = GetRoundOverAnnouncementName(seats);
    try {
        eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::BeforeRoundOver));
        auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
        co_await interstitial;
        auto announcing = PlayAnnouncement(name, -1);
        co_await announcing;
    } catch (const Runtime::OperationCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        LogError(std::string("The round-over announcement failed: ") + error.what());
    }
    if (DailyDealJudgedAt("PostAnnoucementRoundOver")) {
        auto choice = AwaitDailyDealChoice(eventContext);
        co_await choice;
    }
    token.ThrowIfCancellationRequested();
    auto offering = ReplayOffer(eventContext, token);
    co_await offering;
    auto postAnnouncement = DataEventAwaitable("PostAnnoucementRoundOver", eventContext);
    co_await postAnnouncement;
    SlideScoreBoards(false);
    bool replay = false;
    if (eventContext->TryGetAs("replayRound", replay) && replay) {
        auto reviving = PlayAnnouncement("Announcement.WinStreakReviveAnimation", -1);
        co_await reviving;
        if (_replayRoundService) _replayRoundService->StartReplayRound(eventContext);
        *resultsDismissed = true;
        co_return;
    }
    for (const auto& [key, value] : *_leagueClosedData) eventContext->Set(key, value);
    DataEvent("PrePopupRoundOver", eventContext);
    _leagueClosedData->Clear();
    auto showing = ShowPopup("Popup.RoundOverPopup", eventContext, [resultsDismissed] { *resultsDismissed = true; });
    co_await showing;
    eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::OverRoundOver));
    auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
    co_await interstitial;
}

Runtime::Task<> GameController::ReplayOffer(ContextPtr eventContext, Runtime::CancellationToken token) {
    const auto* helper = UIHelper::Instance();
    if (!_replayRoundService || !_replayRoundService->GetReplayRoundActive() ||
        !_replayRoundService->CanShowReplayRoundPopup() || !helper || helper->PlayerTeamBidMet())
        co_return;
    auto offered = ShowPopupAndWait("Popup.WinStreakSaveMePopup", PopupType::StandardPopup, eventContext, token);
    co_await offered;
}

// Game over --------------------------------------------------------------------------------------------------------

Runtime::Task<> GameController::GameOver(ContextPtr eventContext, Runtime::CancellationToken token) {
    saveLoad()->DeleteSave(recoverySaveGameKey);
    if (auto* helper = UIHelper::Instance()) {
        helper->SetGameContext(eventContext);
        helper->ResetGameData();
    }
    if (Runtime::KeyValueStore::HasShared()) {
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::BlueTeamTotalBags, 0);
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::RedTeamTotalBags, 0);
    }
    if (auto* tooltips = ToolTipSystem::Instance()) tooltips->DismissActiveToolTip();
    SlideScoreBoards(false);
    HideAvatars();
    const std::string display = Remote<std::string>(_remoteConfigService, "gameOverAnnouncement.display", "Standard");
    const std::string loseStyle = Remote<std::string>(_remoteConfigService, "gameOverAnnouncementLose.style", "Fireworks");
    TransitionSeatPanels(false);
    avatarsOutOfScreen = true;

    std::int32_t winningTeam = 0;
    const bool complete = eventContext->TryGetAs("winningTeam", winningTeam) && eventContext->Contains("scoreContextBySeat");
    if (!complete) {
        // The board reported no result to show; the player still needs a game to play.
        LogError("The game's results lack the winning team or the scores: no game-over popup; starting the next game");
    } else {
        auto waitingForPopup = std::make_shared<bool>(true);
        eventContext->Set("gameScoreTarget", currentConfig.ScoreTarget());
        const bool won = winningTeam == 0;
        std::string announcement;
        if (display == "Standard") {
            if (won || loseStyle == "Fireworks")
                announcement = ThemeGameOverAnnouncement();
            else if (loseStyle == "GameOverText")
                announcement = "Announcement.GameOver_GameOverText";
            else if (loseStyle == "BetterLuckNextTimeText")
                announcement = "Announcement.GameOver_BetterLuckNextTime";
            else
                announcement = "Announcement.GameOver";
        } else if (display == "WinOnly") {
            if (won) announcement = "Announcement.GameOver";
        } else if (display != "Disabled") {
            announcement = "Announcement.GameOver";
        }
        if (!announcement.empty()) {
            auto announcing = PlayAnnouncement(announcement, -1);
            co_await announcing;
        }
        auto postAnnouncement = NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(this, "PostAnnoucementGameOver", eventContext));
        co_await postAnnouncement;
        auto offering = ReplayOffer(eventContext, token);
        co_await offering;
        bool replay = false;
        if (eventContext->TryGetAs("replayRound", replay) && replay) {
            auto reviving = PlayAnnouncement("Announcement.WinStreakReviveAnimation", -1);
            co_await reviving;
            if (_replayRoundService) _replayRoundService->StartReplayRound(eventContext);
        } else {
            for (const auto& [key, value] : *_leagueClosedData) eventContext->Set(key, value);
            DataEvent("PrePopupGameOver", eventContext);
            _leagueClosedData->Clear();
            auto showing = ShowPopup("Popup.GameOverPopup", eventContext, [waitingForPopup] { *waitingForPopup = false; });
            co_await showing;
            eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::OverGameOver));
            auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
            co_await interstitial;
        }
        auto waiting = Runtime::WaitUntil([waitingForPopup] { return !*waitingForPopup; }, token);
        co_await waiting;
    }
    currentGameBoard.reset();
    NotificationManager::Post(this, "PostGameOver", eventContext);
    // The game is over for good once this lands: its save is gone and its results are paid.
    CommitCheckpoint();
    SavedGame saved;
    if (forfeitRequested) {
        forfeitRequested = false;
        if (saveLoad()->TryLoad(recoverySaveGameKey, saved)) {
            StartNextGame(PrepareSaveLoadedGame(saved), false, false);
            co_return;
        }
    }
    StartNextGame(GetPlayers(SeatCount), true, false);
}

// Saving, resuming, forfeiting ---------------------------------------------------------------------------------------

void GameController::Save(std::string_view saveKey) {
    if (!currentGameBoard) return;
    const SpadesGameBoardFrame frame = currentGameBoard->GetCurrentSavedFrame();
    saveLoad()->Save(frame, playerNameBySeat, saveKey, gameGuid, ActiveTime(), RealTime() - gameStartRealTimeStamp,
                     currentAiProfileGroup);
    Log("Game saved under key: " + std::string(saveKey) + ", player states:\n" + PlayerFramesToLog(frame.playerFrames));
}

void GameController::SaveForRecovery() {
    QueueRecoverySave();
    CommitCheckpoint();
}

void GameController::QueueRecoverySave() {
    if (DailyDealCalendarActive() && DailyDealActive()) {
        // The deal's own game under its own key, so a process that dies during the deal takes it up
        // again; the regular game waits under the deal service's key.
        if (playingDailyDeal && _dailyDealService && !_dailyDealService->GetDealGameSaveKey().empty())
            Save(_dailyDealService->GetDealGameSaveKey());
        return;
    }
    Save(recoverySaveGameKey);
}

void GameController::CommitCheckpoint() {
    if (!Runtime::KeyValueStore::HasShared()) return;
    if (beforeCheckpointCommit) {
        // The tool reads the store with the queued writes applied.
        PrefsManager::InternalSave();
        beforeCheckpointCommit();
    }
    PrefsManager::Commit();
}

void GameController::OnApplicationFocus(bool focused) {
    if (!focused) SaveForRecovery();
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) SaveForRecovery();
}

void GameController::OnApplicationQuit() {
    if (DailyDealCalendarActive() && DailyDealActive() && _dailyDealService) {
        // Leaving the deal brings the regular game back from the deal's key at the next start; the
        // deal's own board must not land in the recovery slot, where it would pass for the regular game.
        _dailyDealService->ExitDailyDealGame();
        CommitCheckpoint();
        return;
    }
    SaveForRecovery();
}

void GameController::OnSaveRequest(const NotificationPtr& notification) {
    std::string key;
    if (!notification || !notification->data || !notification->data->TryGetAs("saveKey", key)) return;
    // Only the table's own save slots: a request must not write a game over some other record.
    const bool known = key == recoverySaveGameKey || (_dailyDealService && key == _dailyDealService->GetSaveKey()) ||
                       (_replayRoundService && key == _replayRoundService->GetSaveKey()) ||
                       saveLoad()->savedGameByName().contains(key);
    if (!known) {
        LogError("\"RequestSave\" names the unknown save key \"" + key + "\"; nothing is saved");
        return;
    }
    Save(key);
}

void GameController::OnDebugReset() {
    if (!DebugManager::IsDebug()) {
        LogWarning("\"DebugReset\" is a developer reset and is ignored outside development builds");
        return;
    }
    isFirstRound() = true;
    saveLoad()->DeleteSave(recoverySaveGameKey);
}

void GameController::OnReplayRoundTriggered() {
    if (_replayRoundService) _replayRoundService->SetLoadState(1);
    Forfeit();
}

void GameController::Forfeit() {
    forfeitRequested = true;
    if (currentGameBoard) currentGameBoard->ForceFinish();
    saveLoad()->DeleteSave(recoverySaveGameKey);
    // Whichever game is given up: a deal tried again starts from its hand.
    if (_dailyDealService && !_dailyDealService->GetDealGameSaveKey().empty())
        saveLoad()->DeleteSave(_dailyDealService->GetDealGameSaveKey());
    if (auto* helper = UIHelper::Instance()) {
        helper->ResetGameData();
        helper->ResetRoundData();
    }
    externalContext()->Clear();
    CommitCheckpoint();
    NotificationManager::Post(this, "RestartGame");
}

std::string GameController::PlayerFramesToLog(const std::vector<SpadesGameBoardPlayerFrame>& frames) {
    std::string text;
    for (const auto& frame : frames)
        text += fmt::format("Seat[{0}]: bid:{1}, tricks:{2}, score:{3}\n", frame.seat,
                            frame.bid < 0 ? std::string("none") : std::to_string(frame.bid), frame.tricksWon, frame.score);
    return text;
}

std::vector<std::shared_ptr<ISpadesPlayer>> GameController::PrepareSaveLoadedGame(const SavedGame& savedGame) {
    Log("Loading from a save game: " + JsonExtensions::ToJsonPretty(savedGame));
    auto players = GetPlayers(savedGame);
    std::shared_ptr<IDeck> deck = CreateDeck();
    if (_statistics && _statistics->Get("lifetimeGameCount") <= 1) {
        const std::string name = Remote<std::string>(_remoteConfigService, "ftue.deck", "deal1");
        if (auto custom = CustomDeckNamed(name))
            deck = custom;
        else
            LogError(fmt::format("Could not find a custom deck by the name of [{0}], cards will be randomized", name));
    }
    currentConfig = savedGame.savedFrame.config;
    currentGameBoard = std::make_shared<SpadesGameBoard>(players, savedGame.savedFrame, deck);
    gameGuid = savedGame.guid;
    currentDeck = deck;
    currentAiProfileGroup = savedGame.aiProfileGroup;
    if (activeGameTimeTracker) activeGameTimeTracker->SetGameTime(savedGame.activeGameTime);
    gameStartTimeStamp = savedGame.activeGameTime;
    gameStartRealTimeStamp = RealTime() - savedGame.realGameTime;
    return players;
}

std::vector<std::shared_ptr<ISpadesPlayer>> GameController::GetPlayers(const SavedGame& savedGame) {
    std::vector<std::shared_ptr<ISpadesPlayer>> players(savedGame.playerNames.size());
    playerNameBySeat.assign(savedGame.playerNames.size(), "");
    std::shared_ptr<Runtime::Random> random;
    for (const auto& frame : savedGame.savedFrame.playerFrames) {
        const auto seat = static_cast<std::size_t>(frame.seat);
        if (frame.seat < 0 || seat >= players.size())
            throw std::invalid_argument("the saved game has a player frame for seat " + std::to_string(frame.seat) +
                                        " but names " + std::to_string(players.size()) + " players");
        const std::string& name = savedGame.playerNames[seat];
        playerNameBySeat[seat] = name;
        std::shared_ptr<const DataAIProfile> profile;
        if (SpadesAIDataContainer::TryFromName(name, profile) && profile) {
            players[seat] = MakeComputerPlayer(name, frame.seat, frame.team, std::make_shared<Runtime::Random>());
        } else if (frame.seat == 0) {
            players[seat] =
                localSeatPlayer ? localSeatPlayer(frame.seat, frame.team) : MakeHumanPlayer(frame.seat, frame.team);
        } else {
            // The profile is gone (renamed or removed since the save): the seat stays a computer seat.
            LogError("The saved computer player \"" + name + "\" at seat " + std::to_string(frame.seat) +
                     " has no profile any more; seating the fallback profile");
            players[seat] = MakeComputerPlayer(std::string(AiProfilesProvider::emergencyFallbackProfileName), frame.seat,
                                               frame.team, std::make_shared<Runtime::Random>());
        }
    }
    for (std::size_t seat = 0; seat < players.size(); ++seat)
        if (!players[seat]) throw std::invalid_argument("the saved game has no player frame for seat " + std::to_string(seat));
    return players;
}

void GameController::SetTeamWidgets() {
    const auto* helper = UIHelper::Instance();
    if (!helper) return;
    for (std::int32_t team = 0; team < 2; ++team) {
        ITeamWidget* widget = TeamWidget(team);
        if (!widget) continue;
        const std::int32_t bids = team == 0 ? helper->GetBlueTeamBids() : helper->GetRedTeamBids();
        const std::int32_t tricks = team == 0 ? helper->GetBlueTeamTricks() : helper->GetRedTeamTricks();
        if (bids <= 0 && tricks <= 0) {
            widget->SetWidgetState(ITeamWidget::StateNormal);
        } else if (tricks < bids) {
            widget->SetWidgetState(ITeamWidget::StateNormal);
            widget->SetBid(bids);
            widget->SetTricks(tricks);
        } else {
            (team == 0 ? blueTeamBidAlreadyMet : redTeamBidAlreadyMet) = true;
            widget->SetWidgetState(ITeamWidget::StateBidMetNoAnimation);
        }
    }
}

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
            if (player->team() == 0 && !playerBid) {
                playerBid = frame->bid;
                playerTricks = frame->tricksWon;
            }
            if (player->seat() == 0) {
                externalContext()->Set("trickCount", 13 - static_cast<std::int32_t>(frame->hand.size()));
                // A standing nil is a bid too: the same rule as a live bid.
                SetSafeForHudButtons(frame->bid >= 0);
            }
            if (player->team() == 1 && !opponentBid) {
                opponentBid = frame->bid;
                opponentTricks = frame->tricksWon;
            }
        }
    }
    const auto* helper = UIHelper::Instance();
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
    if (choreographer) choreographer->RefreshCards();
}

void GameController::SetPlayerWidget(const ISpadesPlayer& player, const SpadesGameBoardPlayerFrame& frame) {
    if (frame.hand.empty() || !choreographer) return;
    const bool isLocal = dynamic_cast<const ISpadesLocalPlayer*>(&player) != nullptr;
    const bool faceUp = isLocal && (frame.bid >= 0 || currentConfig.NilBidBlindBonus() <= 0);
    const std::optional<Card> replaced = TableCardChoreographer::superSpadesReplaceCard();
    const auto seat = static_cast<std::size_t>(player.seat());
    SpadesCardFanController* hand = seat < SeatCount ? choreographer->handControllerBySeat[seat].Get() : nullptr;
    SpadesCardFanController* deck = choreographer->deckCardController.Get();
    std::shared_ptr<ISpadesPlayer> shared;
    if (currentGameBoard)
        for (const auto& seated : currentGameBoard->PlayersBySeat())
            if (seated.get() == &player) shared = seated;
    for (Card card : frame.hand) {
        if (card == Card::SuperSpade() && replaced) {
            card = *replaced;
            IHumanPlayer::isSuperSpadeQueued = true;
        }
        TableCardChoreographer::cardsDealtToPlayerMap()[card] = shared;
        if (!hand || !deck) continue;
        const auto found = choreographer->cardControllerByName.find(card.ToString());
        if (found == choreographer->cardControllerByName.end() || !found->second) continue;
        CardController& view = *found->second;
        choreographer->MoveCard(*deck, *hand, view, 0, {}, false);
        if (faceUp) view.Flip(true, 0);
    }
    if (hand) hand->SortAndRearrange();
    if (seat < SeatCount) {
        auto& avatar = avatarWidgetBySeat[seat];
        if (avatar) {
            if (frame.bid != 0 || frame.tricksWon > 0)
                avatar->CloseWidget();
            else
                avatar->SetAsNilBidNoAnimation();
            if (frame.bid >= 0)
                avatar->ShowTricksAndBid(frame.tricksWon, frame.bid);
            else
                avatar->ClearTricksAndBid();
        }
        if (frame.bid == 0) nilBidBySeat[seat] = true;
    }
}

void GameController::SaveLoadCustomTest() {
    if (!currentGameBoard) return;
    const SpadesGameBoardFrame frame = currentGameBoard->GetCurrentSavedFrame();
    const SavedGame record = saveLoad()->Save(frame, playerNameBySeat, recoverySaveGameKey, gameGuid, ActiveTime(),
                                              RealTime() - gameStartRealTimeStamp, currentAiProfileGroup);
    if (!frame.playerFrames.empty()) SaveLoadTest(frame.playerFrames.front(), "Single Player Frame");
    SaveLoadTest(frame.playerFrames, "Player Frame Collection");
    SaveLoadTest(frame.config, "Game Config");
    SaveLoadTest(record, "Whole Save/Load Artifact");
    std::map<std::string, SavedGame> wrapped{{"test", record}};
    SaveLoadTest(wrapped, "Full Save/Load structure emulation");
}

// Daily deal ---------------------------------------------------------------------------------------------------------

void GameController::OnDailyDealStarted() {
    if (!_waitDailyDealResultCts)
        _waitDailyDealResultCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({DestroyCancellationToken()}));
    if (!_dailyDealResolutionCts)
        _dailyDealResolutionCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({DestroyCancellationToken()}));
}

void GameController::OnDailyDealFinished() {
    if (_waitDailyDealResultCts) _waitDailyDealResultCts->Cancel();
    if (_dailyDealResolutionCts) _dailyDealResolutionCts->Cancel();
    _waitDailyDealResultCts.reset();
    _dailyDealResolutionCts.reset();
}

Runtime::Task<> GameController::WaitDailyDealUserResolution(Runtime::CancellationTokenSource* cts) {
    const Runtime::CancellationToken token = cts ? cts->Token() : Runtime::CancellationToken();
    const ContextPtr external = externalContext();
    external->Set("dailyDealResolution", -1);
    float elapsed = 0;
    const auto stillWaiting = [this, &elapsed, external] {
        return elapsed < DailyDealResolutionTimeoutSeconds && !external->Empty() && DailyDealActive();
    };
    while (stillWaiting()) {
        token.ThrowIfCancellationRequested();
        std::int32_t resolution = -1;
        if (external->TryGetAs("dailyDealResolution", resolution) && resolution != -1) co_return;
        elapsed += Runtime::Time::Current().DeltaTime();
        auto frame = Runtime::NextFrame();
        co_await frame;
    }
    if (elapsed >= DailyDealResolutionTimeoutSeconds) {
        LogWarning("Timeout hit during `WaitDailyDealUserResolution`. Exiting the Daily Deal Game", DailyDealCategory);
        if (_dailyDealService) _dailyDealService->ExitDailyDealGame();
    }
}

Runtime::Task<> GameController::DailyDealRoundOverResolution(ContextPtr eventContext) {
    bool isDailyDealGame = false;
    if (!externalContext()->TryGetAs("isDailyDealGame", isDailyDealGame) || !isDailyDealGame ||
        !eventContext->Contains("scoreContextBySeat"))
        co_return;
    auto choice = AwaitDailyDealChoice(nullptr);
    co_await choice;
}

Runtime::Task<> GameController::AwaitDailyDealChoice(ContextPtr evaluationData) {
    auto evaluation = NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(this, "DailyDealEvaluation", std::move(evaluationData)));
    co_await evaluation;
    auto resolution = WaitDailyDealUserResolution(_waitDailyDealResultCts ? &*_waitDailyDealResultCts : nullptr);
    co_await resolution;
}

bool GameController::DailyDealJudgedAt(std::string_view evaluationEvent) const {
    if (!DailyDealActive()) return false;
    const auto deal = _dailyDealService->GetCurrentGameData();
    return deal && deal->evaluationEventName == evaluationEvent;
}

// Queries and helpers --------------------------------------------------------------------------------------------------

std::int32_t GameController::GetTeamTricks(std::int32_t team) const {
    return currentGameBoard ? currentGameBoard->GetTeamTricks(team) : 0;
}

std::int32_t GameController::GetTeamBids(std::int32_t team) const {
    return currentGameBoard ? currentGameBoard->GetTeamBid(team) : 0;
}

void GameController::SetNextRoundCustomDeck(std::shared_ptr<IDeck> deck) {
    if (currentGameBoard) currentGameBoard->SetNextRoundCustomDeck(std::move(deck));
}

SpadesCardFanController* GameController::GetPlayerHandController(std::int32_t seat) const {
    return choreographer ? choreographer->GetPlayerHandController(seat) : nullptr;
}

GameBoardArea* GameController::GetGameBoardArea() const { return choreographer ? choreographer->GetGameBoardArea() : nullptr; }

std::shared_ptr<ISpadesPlayer> GameController::PlayerDealtCard(const Card& card) const {
    const auto& dealt = TableCardChoreographer::cardsDealtToPlayerMap();
    const auto found = dealt.find(card);
    return found == dealt.end() ? nullptr : found->second;
}

std::vector<std::pair<std::int32_t, Card>> GameController::GetCardsLeftToPlayLastTrick() const {
    return choreographer ? choreographer->GetCardsLeftToPlayLastTrick() : std::vector<std::pair<std::int32_t, Card>>{};
}

void GameController::CreateTotalScoreWidget() {
    if (!totalScoreWidgetParent || DailyDealActive() || !Remote(_remoteConfigService, "totalScoreWidget.active", false))
        return;
    const std::string style = Lower(Remote<std::string>(_remoteConfigService, "totalScoreWidget.style", "basic"));
    const std::string id = style == "witharrow" ? "Widget.TotalScore.WithArrow" : "Widget.TotalScore.Basic";
    auto assets = GameSystems::TryGet<IGameAssetData>();
    auto instantiator = GameSystems::TryGet<IAssetInstantiator>();
    if (!assets || !instantiator) return;
    auto reference = assets->GetAssetReferenceByName(GameAssetType::WidgetAssets, id);
    if (!reference) {
        LogError("The total-score widget " + id + " is not in the asset catalogue");
        return;
    }
    auto widget = instantiator->Instantiate(reference, totalScoreWidgetParent.Get());
    if (auto* controller = widget ? widget->GetComponentInChildren<ITotalScoreWidget>(true) : nullptr)
        controller->InitializeWidget();
}

std::string GameController::ThemeGameOverAnnouncement() const {
    auto themes = GameSystems::TryGet<ThemeSystem::ThemeService>();
    auto theme = themes ? themes->CurrentTheme() : nullptr;
    if (theme && gameOverIdentifier)
        if (auto slot = theme->GetIdentifierObject<ThemeAnnouncementSO>(*gameOverIdentifier); slot && !slot->announcementName.empty())
            return slot->announcementName;
    return "Announcement.GameOver";
}

Runtime::Task<> GameController::PlayAnnouncement(std::string name, std::int32_t playerIndex) {
    return IAnnouncementManager::Instance()->PlayAnnouncement(std::move(name), 0, playerIndex,
                                                            AnnouncementStyle::DelayNoSkip, nullptr);
}

Runtime::Task<> GameController::ShowPopup(std::string popupName, ContextPtr context, std::function<void()> onClose,
                                          PopupType type) {
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) {
        // No popup layer (a headless tool): the popup counts as seen and closed.
        LogWarning("No popup manager to show " + popupName + "; carrying on as if it was closed");
        if (onClose) onClose();
        co_return;
    }
    auto showing = popups->ShowPopup(type, std::move(popupName), std::move(context),
                                     [onClose](const ContextPtr&) { if (onClose) onClose(); }, 1.0f);
    co_await showing;
}

Runtime::Task<> GameController::ShowPopupAndWait(std::string popupName, PopupType type, ContextPtr context,
                                                 Runtime::CancellationToken token) {
    auto closed = std::make_shared<bool>(false);
    auto showing = ShowPopup(std::move(popupName), std::move(context), [closed] { *closed = true; }, type);
    co_await showing;
    auto waiting = WaitForFlag(closed, token);
    co_await waiting;
}

Runtime::Task<> GameController::DataEventAwaitable(std::string eventName, ContextPtr context) {
    if (!_objectiveSystem) return Runtime::CompletedTask();
    return _objectiveSystem->DataEventAwaitable(std::move(eventName), std::move(context));
}

void GameController::DataEvent(std::string_view eventName, const ContextPtr& context) {
    if (_objectiveSystem) _objectiveSystem->DataEvent(eventName, context);
}

std::string GameController::PlayerName(std::int32_t seat) const {
    return seat >= 0 && static_cast<std::size_t>(seat) < playerNameBySeat.size()
               ? playerNameBySeat[static_cast<std::size_t>(seat)]
               : std::string();
}

bool GameController::DailyDealActive() const { return _dailyDealService && _dailyDealService->IsActive(); }

bool GameController::DailyDealCalendarActive() const {
    return Remote(_remoteConfigService, "dailyCalendar.active", false);
}

float GameController::RealTime() const { return static_cast<float>(Runtime::Time::Current().RealtimeSinceStartup()); }

float GameController::ActiveTime() const { return activeGameTimeTracker ? activeGameTimeTracker->GetActiveTime() : 0.0f; }

void GameController::Log(const std::string& text, std::string_view category) const {
    if (_debug)
        _debug->Log(text, category);
    else
        Runtime::PlatformLog::Info(std::string(category) + ": " + text);
}

void GameController::LogWarning(const std::string& text, std::string_view category) const {
    if (_debug)
        _debug->LogWarning(text, category);
    else
        Runtime::PlatformLog::Warning(std::string(category) + ": " + text);
}

void GameController::LogError(const std::string& text, std::string_view category) const {
    if (_debug)
        _debug->LogError(text, category);
    else
        Runtime::PlatformLog::Error(std::string(category) + ": " + text);
}

}  // namespace Tarnwick::Spades
