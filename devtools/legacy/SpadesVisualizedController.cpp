/*
 * Runs a Spades game on a visual table and animates what the board reports. Start prepares 52 card
 * views, resumes a saved game or seats new players, then launches RunGame, which hands the board a
 * forwarder. Board events come back through GameEvent, which posts them to observers and
 * dispatches them to a presenter coroutine that moves cards between rows and waits out the
 * animation. Presenters find views by card name and rows by seat, so views must exist before play
 * or restoring starts. Dismissing the final results seats new players and starts the next game.
 */
#include "devtools/legacy/SpadesVisualizedController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "devtools/legacy/DeprecatedHumanPlayer.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/board/SpadesGameEventNames.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/util/Guid.h"
#include "runtime/util/Random.h"
#include "table/CardSelectController.h"
#include "table/cards/CardFactory.h"
#include "ui/extensions/GeometryExtensions.h"

namespace Tarnwick::Spades {

namespace {

// The board holds its handler by shared pointer; the driver is a component, so it lends a forwarder
// that stops the game once the driver has gone.
class VisualizedEventForwarder final : public ISpadesGameEventHandler {
public:
    explicit VisualizedEventForwarder(SpadesVisualizedController& controller) : _controller(controller) {}
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext,
                              Runtime::CancellationToken cancellationToken) override {
        // Looked up afresh for each event, because the driver can be destroyed while the board
        // still runs. The thrown cancellation is the error RunGame swallows quietly, so a vanished
        // table ends its game without an error log.
        SpadesVisualizedController* controller = _controller.Get();
        if (!controller) throw Runtime::OperationCanceledError();
        return controller->GameEvent(std::move(eventName), std::move(eventContext), std::move(cancellationToken));
    }

private:
    // A scene reference rather than an owner: it reads as null once the component is destroyed,
    // which is what GameEvent tests.
    Runtime::Ref<SpadesVisualizedController> _controller;
};

// Local means the player implements ISpadesLocalPlayer. A null player casts to null and so counts
// as not local.
bool IsLocal(const std::shared_ptr<ISpadesPlayer>& player) {
    return std::dynamic_pointer_cast<ISpadesLocalPlayer>(player) != nullptr;
}

// Treats a value of the wrong kind like a missing one: the exception becomes false, so presenters
// can leave early on a malformed event instead of failing the whole game.
template <class T>
bool TryRead(const Context& context, std::string_view key, T& out) {
    try {
        return context.TryGetAs(key, out);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// RunGame hands the forwarder to the board and GameEvent dispatches through the event table, so
// both have to exist before the first game starts.
void SpadesVisualizedController::Awake() {
    iDebug = GameSystems::TryGet<IDebug>();
    _eventForwarder = std::make_shared<VisualizedEventForwarder>(*this);
    BuildEventTable();
}

// The order matters: the save store is initialized before it is queried, the card views are built
// before a saved hand is laid out, and the widgets are filled before the game starts to run.
Runtime::Task<> SpadesVisualizedController::Start() {
    if (saveLoad && !saveLoad->IsInitialized()) {
        auto loading = saveLoad->Initialize();
        co_await loading;
    }

    if (auto* widget = bidChoiceWidget.Get()) widget->SetActive(false);
    if (auto* results = resultsWidget.Get()) {
        results->GetGameObject().SetActive(false);
        results->Clear();
    }
    forfeitRequested = false;
    currentConfig = CreateConfig();
    currentDeck = std::make_shared<Deck>(1, true);
    // Awaited to the end because PreparePlayerWidgets later looks up saved cards through
    // GetCardController, which finds nothing until the views are registered.
    auto preparing = PrepareVisualCards(currentDeck);
    co_await preparing;

    activeGameTimeTracker = Runtime::Ref<ActiveGameTimeTracker>(ActiveGameTimeTracker::Create(&GetGameObject()));
    SavedGame savedGame;
    // Without a save store this is simply false, and the table goes on to a new game.
    bool found = saveLoad && saveLoad->TryLoad(saveGameKey, savedGame);
    Players players;
    if (found) {
        try {
            // Throws when a frame names a seat outside the saved data. The handler below then
            // drops the save and clears `found`, so the new-game path refills the players and
            // their names.
            players = GetPlayers(savedGame);
            currentDeck = std::make_shared<Deck>(1, true);
            currentGameBoard = std::make_shared<SpadesGameBoard>(players, savedGame.savedFrame, currentDeck);
            gameGuid = savedGame.guid;
            gameEndStatsTracker.New(players);
        } catch (const std::exception& error) {
            // A save that does not fit the table cannot be resumed: it goes, and a new game begins.
            if (iDebug)
                iDebug->LogError(std::string("The saved older-table game could not be resumed: ") + error.what());
            saveLoad->DeleteSave(saveGameKey);
            currentGameBoard.reset();
            found = false;
        }
    }
    if (!found) players = GetPlayers(4);

    NotificationManager::AddObserver(GameSpeedNotification, *this, [this](const NotificationPtr& notification) {
        OnSetSpadesGameSpeed(notification);
    });
    NotificationManager::AddObserver(ForfeitNotification, *this,
                                     [this](const NotificationPtr& notification) { OnRequestForfeit(notification); });
    // Only a resumed game passes a frame. For a new game the widgets get just name, avatar and
    // team, and the cards stay in the deck row.
    PreparePlayerWidgets(players, found ? &savedGame.savedFrame : nullptr);
    _started = true;
    // `newGame` is the opposite of `found`: a resumed game already has its board from above, while
    // a new one gets its board inside RunGame.
    StartGame(!found, std::move(players));
}

// Cancelling the lifetime token ends the board's run and the open-ended waits for a tap or a
// dismissal. The observers are removed because their callbacks capture `this`.
void SpadesVisualizedController::OnDestroy() {
    _lifetime.Cancel();
    NotificationManager::RemoveObserver(this, GameSpeedNotification);
    NotificationManager::RemoveObserver(this, ForfeitNotification);
}

void SpadesVisualizedController::OnApplicationPause(bool paused) {
    if (paused) SaveForRecovery();
}

void SpadesVisualizedController::OnApplicationFocus(bool focused) {
    if (!focused) SaveForRecovery();
}

void SpadesVisualizedController::OnApplicationQuit() { SaveForRecovery(); }

// Deals one view per card from the given deck, records each under its card name, then lays them
// out in suit and rank order in the deck row. The views are reused from game to game; presenters
// only move them between rows.
Runtime::Task<> SpadesVisualizedController::PrepareVisualCards(std::shared_ptr<IDeck> deck) {
    // Without a dedicated holder the cards are parented to this component's own object.
    Runtime::GameObject& holder = visualCardsHolder ? *visualCardsHolder.Get() : GetGameObject();
    std::vector<CardController*> views;
    for (int i = 0; i < 52; ++i) {
        const Card card = deck->DealCard();
        if (cardBackSprite) CardFactory::SetDefaultCardBack(cardBackSprite);
        // The board ranks an ace as 14 while the view library wants 1. Other ranks pass through
        // unchanged, so a 13 stays 13.
        const CardLibrary::PlayingCard playing(card.rank == 14 ? 1 : card.rank, card.suit);
        auto making = CardFactory::ControllerForCard(playing, holder);
        Runtime::Ref<CardController> made = co_await making;
        CardController* view = made.Get();
        // A card whose view could not be made is left out of the lookup too. GetCardController
        // then returns null for it and the presenters skip it.
        if (!view) continue;
        view->GetGameObject().SetName("Card (" + card.ToString() + ")");
        views.push_back(view);
        // The key must be the same ToString text that GetCardController uses, or the card is never
        // found again.
        cardControllerByName[card.ToString()] = made;
    }
    std::stable_sort(views.begin(), views.end(), [](const CardController* a, const CardController* b) {
        return CardFanController::CompareCardsSuitRank(*a, *b) < 0;
    });
    CardFanController* deckRow = deckCardController.Get();
    for (CardController* view : views) {
        view->GetTransform().SetParent(&holder.GetTransform(), false);
        if (deckRow) deckRow->AddCard(*view, ToRect(*deckRow), 0.2f);
    }
    // Going through the views in sorted order leaves the last one on top, so the drawing order
    // agrees with the sorted order.
    for (CardController* view : views) view->BringToFront();
    if (deckRow) deckRow->RearrangeCards();
}

// Gives null both for a card that was never registered and for one whose view has since been
// destroyed, so callers need a single check.
CardController* SpadesVisualizedController::GetCardController(const Card& card) const {
    const auto found = cardControllerByName.find(card.ToString());
    return found == cardControllerByName.end() ? nullptr : found->second.Get();
}

// Turns the table's switches into board rules. A rule that is switched off is passed as 0, for
// example a nil bonus of 100 with `nilBids` on and 0 with it off. CardDealt later relies on a zero
// blind bonus to decide whether to turn cards up.
SpadesGameBoardConfig SpadesVisualizedController::CreateConfig() const {
    return SpadesGameBoardConfig(scoreTarget, 10, -10, nilBids ? 100 : 0, nilBidBlinds ? 100 : 0, bagPenalty ? 10 : 0,
                                 bagPenalty ? -100 : 0, useBrokenSpades, -200, -1, -100);
}

// Tries the name itself first, then the shipped profile it maps to. Null means that neither is
// known, and restoring a save uses that answer to tell a computer seat from the local player's.
std::shared_ptr<const DataAIProfile> SpadesVisualizedController::ResolveProfile(const std::string& profileName) const {
    std::shared_ptr<const DataAIProfile> profile;
    if (SpadesAIDataContainer::TryFromName(profileName, profile)) return profile;
    const auto shipped = shippedProfileByName.find(profileName);
    if (shipped != shippedProfileByName.end() && SpadesAIDataContainer::TryFromName(shipped->second, profile))
        return profile;
    return nullptr;
}

std::shared_ptr<ISpadesPlayer> SpadesVisualizedController::MakeComputerPlayer(const std::string& profileName,
                                                                              std::int32_t seat, std::int32_t team) {
    auto profile = ResolveProfile(profileName);
    // The table's own error for a name nobody knows; the player then plays its fallback profile.
    if (!profile) profile = SpadesAIDataContainer::GetData(profileName);
    // Each player gets a processor and a random source of its own, so computer seats share
    // neither.
    auto processor = std::make_unique<DataDrivenProcessor>(
        std::make_shared<ContextValueFetcher>(GameSystems::TryGet<IDebug>()), GameSystems::TryGet<IConditionSystem>());
    return std::make_shared<SpadesDataDrivenPlayer>(std::move(profile), seat, team, std::move(processor),
                                                    std::make_shared<Runtime::Random>());
}

// Seats the local player at 0 and fills the other seats with computer players of one profile. The
// names kept in `playerNameBySeat` go into the save, where they later decide what kind of player
// each seat is rebuilt as.
SpadesVisualizedController::Players SpadesVisualizedController::GetPlayers(std::int32_t numPlayers) {
    // At least one seat is made, because seat 0 is written without a further check.
    const auto count = static_cast<std::size_t>(std::max(numPlayers, 1));
    playerNameBySeat.assign(count, std::string());
    playerNameBySeat[0] = RealHumanName;
    Players players(count);
    players[0] = std::make_shared<SpadesVisualizedDeprecatedPlayer>(
        handControllerBySeat.empty() ? Runtime::Ref<CardFanController>() : handControllerBySeat[0], 0, 0,
        bidLayoutGroup);
    // Stays in force when the chosen difficulty has no mapping; that case is logged and play goes
    // on with this profile.
    std::string profileName = "expertlikeSpades";
    if (const auto found = lazyDifficultyMap.find(tempFakeDifficulty); found != lazyDifficultyMap.end()) {
        profileName = found->second;
    } else {
        const std::string warning =
            "Tried to create an AI from difficulty [" + std::to_string(tempFakeDifficulty) + "] that wasn't mapped";
        if (iDebug)
            iDebug->LogWarning(warning);
        else
            Runtime::PlatformLog::Warning(warning);
    }
    for (std::size_t seat = 1; seat < count; ++seat) {
        const auto s = static_cast<std::int32_t>(seat);
        playerNameBySeat[seat] = profileName;
        // With teams on, the low bit of the seat gives the team, so seats 0 to 3 fall into teams
        // 0, 1, 0, 1. With teams off each seat is its own team.
        players[seat] = MakeComputerPlayer(profileName, s, tempFakeTeamsEnabled ? (s & 1) : s);
    }
    return players;
}

// Rebuilds the players from a save. Each seat's saved name is resolved as a profile: a hit gives a
// computer player, a miss gives the hand-controlled one, so `RealHumanName` must not match a
// profile name.
SpadesVisualizedController::Players SpadesVisualizedController::GetPlayers(const SavedGame& savedGame) {
    playerNameBySeat.assign(savedGame.playerNames.size(), std::string());
    Players players(savedGame.savedFrame.playerFrames.size());
    for (const auto& frame : savedGame.savedFrame.playerFrames) {
        // Checked before the cast and the indexing: a negative seat, or one past either list,
        // would read or write out of bounds. With four frames and four names, seats 0 to 3 pass
        // and 4 throws.
        if (frame.seat < 0 || static_cast<std::size_t>(frame.seat) >= players.size() ||
            static_cast<std::size_t>(frame.seat) >= savedGame.playerNames.size())
            throw std::invalid_argument("the saved game names seat " + std::to_string(frame.seat) +
                                        ", which it has no player for");
        const auto seat = static_cast<std::size_t>(frame.seat);
        const std::string& name = savedGame.playerNames[seat];
        playerNameBySeat[seat] = name;
        if (ResolveProfile(name)) {
            players[seat] = MakeComputerPlayer(name, frame.seat, frame.team);
        } else {
            const Runtime::Ref<CardFanController> hand =
                seat < handControllerBySeat.size() ? handControllerBySeat[seat] : Runtime::Ref<CardFanController>();
            players[seat] =
                std::make_shared<SpadesVisualizedDeprecatedPlayer>(hand, frame.seat, frame.team, bidLayoutGroup);
        }
    }
    return players;
}

// Names and colours each seat's widget and, when resuming, also applies the saved frame with the
// same seat number. Frames are matched by seat, not by position in the list.
void SpadesVisualizedController::PreparePlayerWidgets(const Players& players,
                                                      const SpadesGameBoardFrame* savedGameFrame) {
    for (const auto& player : players) {
        if (!player) continue;
        const std::int32_t seat = player->seat();
        if (SpadesPlayerGameWidget* widget = WidgetOf(seat)) {
            const auto avatar = resultsWidget ? resultsWidget->AvatarOf(static_cast<std::size_t>(seat)) : nullptr;
            widget->SetPlayer("Player Seat " + std::to_string(seat), avatar, player->team());
        }
        if (!savedGameFrame) continue;
        for (const auto& frame : savedGameFrame->playerFrames)
            if (frame.seat == seat) SetPlayerWidget(*player, frame);
    }
}

// Puts a saved seat back on the table at once: counters are set rather than animated, and the
// hand's cards move from the deck row with a duration of 0.
void SpadesVisualizedController::SetPlayerWidget(const ISpadesPlayer& player, const SpadesGameBoardPlayerFrame& frame) {
    if (SpadesPlayerGameWidget* widget = WidgetOf(frame.seat)) {
        widget->SetBags(frame.bags);
        // A negative saved bid is shown as 0.
        widget->SetBid(std::max(frame.bid, 0));
        widget->SetScore(frame.score);
        widget->SetTricks(frame.tricksWon);
    }
    CardFanController* hand = HandOf(frame.seat);
    CardFanController* deck = deckCardController.Get();
    if (!hand || !deck) return;
    const bool local = dynamic_cast<const ISpadesLocalPlayer*>(&player) != nullptr;
    for (const Card& card : frame.hand) {
        CardController* view = GetCardController(card);
        if (!view) continue;
        MoveCard(*deck, *hand, *view, 0);
        // Only the local player's cards are turned here; the other seats' cards keep the side they
        // had in the deck row.
        if (local) view->Flip(true, 0.25f);
    }
    hand->SortAndRearrange();
}

// Rows have different parents, so a row's area is expressed in this component's local points
// before it is handed to AddCard.
Runtime::Rect SpadesVisualizedController::ToRect(const CardFanController& row) const {
    return GeometryExtensions::RectInLocalPoints(row.GetTransform(), GetTransform());
}

// The card leaves the origin before it joins the destination, so it is not listed in both rows. It
// also turns to the destination's rotation over the same duration, and the completion handler goes
// with that turn.
void SpadesVisualizedController::MoveCard(CardFanController& origin, CardFanController& destination,
                                          CardController& view, float duration,
                                          std::function<void(CardController&)> completionHandler) {
    origin.Remove(view);
    destination.AddCard(view, ToRect(destination), duration);
    view.AnimateToRotation(destination.GetTransform().LocalRotation(), duration, std::move(completionHandler));
}

void SpadesVisualizedController::MoveAllCards(CardFanController& origin, CardFanController& destination, float duration,
                                              bool flipMove) {
    // Works on a copy because MoveCard takes each card out of `origin.cards`, which would upset a
    // loop over the live list. The copy is reversed, so the last card moves first.
    std::vector<Runtime::Ref<CardController>> moving(origin.cards.rbegin(), origin.cards.rend());
    for (auto& ref : moving) {
        CardController* view = ref.Get();
        if (!view) continue;
        MoveCard(origin, destination, *view, duration);
        if (flipMove) view->Flip(true, 0.25f);
    }
}

void SpadesVisualizedController::OnSetSpadesGameSpeed(const NotificationPtr& notification) {
    float speed = 1;
    // NaN is refused here because it would slip past the minimum check below: comparisons with NaN
    // are false, and every later duration would become NaN.
    if (!notification || !notification->data || !TryRead(*notification->data, "value", speed) || std::isnan(speed)) {
        if (iDebug) iDebug->LogWarning("SetSpadesGameSpeed came without a speed \"value\"; the speed stays as it is");
        return;
    }
    if (speed < MinimumGameSpeed) {
        if (iDebug)
            iDebug->LogWarning("A game speed of " + std::to_string(speed) + " is held at " +
                               std::to_string(MinimumGameSpeed));
        speed = MinimumGameSpeed;
    }
    // Presenters multiply their base times by this, so a speed of 2 gives 0.5 and a one-second
    // step takes half a second. Steps already waiting keep the duration they started with.
    timingMultiplier = 1.0f / speed;
}

// Besides telling the board to finish, the flag releases DrawForDealer, which may be waiting for a
// tap that will not come.
void SpadesVisualizedController::OnRequestForfeit(const NotificationPtr&) {
    if (currentGameBoard) currentGameBoard->ForceFinish();
    forfeitRequested = true;
}

void SpadesVisualizedController::SaveForRecovery() {
    // A finished game is not saved again: its results have already removed its save.
    if (!currentGameBoard || !saveLoad || !saveLoad->IsInitialized() || _gameOver) return;
    const float active = activeGameTimeTracker ? activeGameTimeTracker->GetActiveTime() : 0.0f;
    // A failed save is logged and goes no further, since the callers are application callbacks for
    // pause, focus and quit.
    try {
        saveLoad->Save(currentGameBoard->GetCurrentSavedFrame(), playerNameBySeat, saveGameKey, gameGuid, active, 0.0f,
                       {});
    } catch (const std::exception& error) {
        if (iDebug) iDebug->LogError(std::string("The older table could not save its game: ") + error.what());
    }
}

void SpadesVisualizedController::StartGame(bool newGame, Players players) {
    ++_gamesStarted;
    // Nobody awaits this task, so RunGame itself has to catch and log what goes wrong while the
    // board runs.
    RunGame(newGame, std::move(players)).Forget();
}

// Plays one game from start to finish. A new game reads the table's switches again and gets a
// fresh board, id and statistics; a resumed one uses the board that Start restored.
Runtime::Task<> SpadesVisualizedController::RunGame(bool newGame, Players players) {
    if (newGame) {
        currentConfig = CreateConfig();
        currentGameBoard = std::make_shared<SpadesGameBoard>(players, currentConfig, currentDeck);
        gameGuid = Runtime::Guid::NewGuid().ToString();
        gameEndStatsTracker.New(players);
    }
    _gameOver = false;
    // This local copy keeps the board alive across the waits below, even if `currentGameBoard` is
    // replaced meanwhile.
    const std::shared_ptr<SpadesGameBoard> board = currentGameBoard;
    if (!board) co_return;
    try {
        auto frame = Runtime::NextFrame();
        // Puts at least a frame between the request and the first board event, so a game started
        // from the results panel's dismissal does not begin inside that callback.
        co_await frame;
    } catch (const std::exception& error) {
        if (iDebug) iDebug->LogError(std::string(error.what()) + "\n");
    }
    try {
        auto running = board->Begin(_eventForwarder, _lifetime.Token());
        co_await running;
    } catch (const Runtime::OperationCanceledError&) {
        // The table went away with its game.
    } catch (const std::exception& error) {
        if (iDebug) iDebug->LogError(std::string("The older table's game failed: ") + error.what());
    }
}

// A seat that is negative, past the list or left unassigned gives null, so callers test one
// pointer. The won pile and widget lookups below follow the same rule.
CardFanController* SpadesVisualizedController::HandOf(std::int32_t seat) const {
    return seat >= 0 && static_cast<std::size_t>(seat) < handControllerBySeat.size()
               ? handControllerBySeat[static_cast<std::size_t>(seat)].Get()
               : nullptr;
}

CardFanController* SpadesVisualizedController::WonPileOf(std::int32_t seat) const {
    return seat >= 0 && static_cast<std::size_t>(seat) < tricksWonControllerBySeat.size()
               ? tricksWonControllerBySeat[static_cast<std::size_t>(seat)].Get()
               : nullptr;
}

SpadesPlayerGameWidget* SpadesVisualizedController::WidgetOf(std::int32_t seat) const {
    return seat >= 0 && static_cast<std::size_t>(seat) < playerWidgetBySeat.size()
               ? playerWidgetBySeat[static_cast<std::size_t>(seat)].Get()
               : nullptr;
}

Runtime::Task<> SpadesVisualizedController::WaitSeconds(float seconds) {
    // The conversion drops fractions of a millisecond: 0.0125 seconds becomes 12 ms, and anything
    // under 1 ms becomes 0.
    return Runtime::Delay(static_cast<int>(seconds * 1000.0f), Runtime::DelayType::Scaled);
}

// Events ------------------------------------------------------------------------------------------------------

void SpadesVisualizedController::InjectEngineContext(Context& context) const {
    // Both values are added before the event is posted or presented, so observers and presenters
    // see the same context. Without a tracker the active time is 0.
    context.Set("gameGuid", gameGuid);
    context.Set("activeGameTime", activeGameTimeTracker ? activeGameTimeTracker->GetActiveTime() : 0.0f);
}

// The task completes only when the presenter has finished, so a caller that awaits it is paced by
// the animations. Observers are notified first, before anything moves on the table.
Runtime::Task<> SpadesVisualizedController::GameEvent(std::string eventName, ContextPtr eventContext,
                                                      Runtime::CancellationToken cancellationToken) {
    // Presenters and the fallback dereference the context unchecked, so a missing one is replaced
    // by an empty one here.
    if (!eventContext) eventContext = MakeContext();
    InjectEngineContext(*eventContext);
    NotificationManager::Post(this, eventName, eventContext);
    auto presenting = _events.Dispatch(eventName, std::move(eventContext), std::move(cancellationToken));
    co_await presenting;
}

// Every board event the table shows, with the presenter that shows it. The round's start shows nothing;
// any other event is noted and the game goes straight on.
void SpadesVisualizedController::BuildEventTable() {
    using Names = SpadesGameEventNames;
    using Presenter = Runtime::Task<> (SpadesVisualizedController::*)(ContextPtr);
    const std::pair<const std::string*, Presenter> presenters[] = {
        {&Names::DrawForDealer, &SpadesVisualizedController::DrawForDealer},
        {&Names::DrawForDealerWinner, &SpadesVisualizedController::DrawForDealerWinner},
        {&Names::CardDealt, &SpadesVisualizedController::CardDealt},
        {&Names::BidMade, &SpadesVisualizedController::BidMade},
        {&Names::CardPlayed, &SpadesVisualizedController::CardPlayed},
        {&Names::TrickWon, &SpadesVisualizedController::TrickWon},
        {&Names::Scored, &SpadesVisualizedController::Scored},
        {&Names::RoundOver, &SpadesVisualizedController::RoundOver},
    };
    // Each handler captures its own copy of the member pointer, so it does not depend on the local
    // array after this method returns.
    for (const auto& [name, presenter] : presenters)
        _events.Add(*name, [this, presenter](ContextPtr context, Runtime::CancellationToken) {
            return (this->*presenter)(std::move(context));
        });
    // Registered as silent so that it does not reach the fallback, which logs an error for each
    // event it receives.
    _events.Silence(Names::RoundStart);
    _events.Add(Names::SpadesGameResults, [this](ContextPtr context, Runtime::CancellationToken) {
        SpadesGameResults(context);
        // Set before the save is deleted: from then on SaveForRecovery refuses to write, so a
        // later pause or quit cannot bring the finished game back. The handler completes at once
        // and does not wait for the panel to be dismissed.
        _gameOver = true;
        if (saveLoad && saveLoad->IsInitialized()) saveLoad->DeleteSave(saveGameKey);
        return Runtime::CompletedTask();
    });
    _events.SetFallback([this](const std::string& eventName, ContextPtr context, Runtime::CancellationToken) {
        const auto player = ReadPlayer(*context);
        const std::string message = player ? "Spades Game Event " + eventName + " for seat [" +
                                                 std::to_string(player->seat()) + "] occured, needs hookin' up!"
                                           : "Spades Game Event " + eventName + " occured, needs hookin' up!";
        if (iDebug)
            iDebug->LogError(message);
        else
            Runtime::PlatformLog::Error(message);
        return Runtime::CompletedTask();
    });
}

// Gathers the player, card view and hand row an event refers to, or nothing if one is absent, in
// which case the presenter leaves without moving anything. The view and hand are plain pointers,
// so a presenter that waits has to take a Ref first and check it afterwards.
std::optional<SpadesVisualizedController::SeatCard> SpadesVisualizedController::ReadSeatCard(
    const Context& context) const {
    SeatCard read;
    read.player = ReadPlayer(context);
    Card card;
    if (!read.player || !TryRead(context, "card", card)) return std::nullopt;
    read.view = GetCardController(card);
    read.hand = HandOf(read.player->seat());
    if (!read.view || !read.hand) return std::nullopt;
    return read;
}

// Moves the drawn card to the seat's hand and turns it over: at once for other seats, but only
// after a tap for the local player.
Runtime::Task<> SpadesVisualizedController::DrawForDealer(ContextPtr context) {
    const auto read = ReadSeatCard(*context);
    CardFanController* deck = deckCardController.Get();
    if (!read || !deck) co_return;
    const auto& player = read->player;
    MoveCard(*deck, *read->hand, *read->view, drawForDealerSeconds);
    const Runtime::Ref<CardController> drawn(*read->view);
    auto settle = WaitSeconds(drawForDealerSeconds);
    co_await settle;
    CardController* view = drawn.Get();
    if (!view) co_return;
    if (!IsLocal(player)) {
        view->Flip(true, 0.25f);
        co_return;
    }
    // Shared because the card's callback and the wait condition both use it and may outlive this
    // coroutine's frame. It also makes repeated taps harmless: only the first one flips the card.
    auto clicked = std::make_shared<bool>(false);
    view->SetHilightOnHover(true);
    view->CardSelected = [clicked](CardController& tapped) {
        if (*clicked) return;
        *clicked = true;
        tapped.Flip(true, 0.25f);
    };
    CardSelectController* reader = SpadesVisualizedDeprecatedPlayer::TapReaderOf(view->GetGameObject());
    if (reader) reader->RegisterCard(view->GetGameObject(), *view);
    const Runtime::Ref<SpadesVisualizedController> self(*this);
    // A tap is not the only way out: the wait also ends when the game is forfeited or the table or
    // card is destroyed, and the lifetime token can cancel it. The condition captures a Ref to the
    // table so that it can notice its destruction.
    auto tapped = Runtime::WaitUntil(
        [self, clicked, drawn] { return *clicked || !self || self->forfeitRequested || !drawn; }, _lifetime.Token());
    co_await tapped;
    // Undoes the hover highlight, callback and tap registration, as the same view is used again in
    // the deal and would otherwise still react as a drawn card.
    if (CardController* still = drawn.Get()) {
        still->SetHilightOnHover(false);
        still->CardSelected = nullptr;
        if (reader) reader->UnregisterCard(still->GetGameObject());
    }
}

Runtime::Task<> SpadesVisualizedController::DrawForDealerWinner(ContextPtr context) {
    Card card;
    if (!ReadPlayer(*context) || !TryRead(*context, "card", card)) co_return;
    // Leaves the drawn cards on view for two seconds before they are gathered back into the deck
    // row.
    auto pause = Runtime::Delay(2000, Runtime::DelayType::Scaled);
    co_await pause;
    CardFanController* deck = deckCardController.Get();
    if (!deck) co_return;
    for (auto& handRef : handControllerBySeat) {
        CardFanController* hand = handRef.Get();
        if (!hand) continue;
        // Copied for the same reason as in MoveAllCards: moving a card shortens the list being
        // read.
        std::vector<Runtime::Ref<CardController>> views(hand->cards.rbegin(), hand->cards.rend());
        for (auto& ref : views)
            if (CardController* view = ref.Get()) {
                MoveCard(*hand, *deck, *view, 0.2f);
                view->Flip(true, 0.25f);
            }
    }
    // Matches the 0.2 second moves above, so the deck row is rearranged once the cards have
    // arrived.
    auto gather = Runtime::Delay(200, Runtime::DelayType::Scaled);
    co_await gather;
    if (auto* row = deckCardController.Get()) row->RearrangeCards();
}

Runtime::Task<> SpadesVisualizedController::CardDealt(ContextPtr context) {
    const auto read = ReadSeatCard(*context);
    CardFanController* deck = deckCardController.Get();
    if (!read || !deck) co_return;
    const auto& player = read->player;
    CardController* view = read->view;
    CardFanController* hand = read->hand;
    const float d = cardDealtSeconds * timingMultiplier;
    const Runtime::Ref<CardController> dealt(*view);
    const Runtime::Ref<CardFanController> row(*hand);
    MoveCard(*deck, *hand, *view, d);
    // Only the local player's card holds up the deal for its travel time; for other seats the
    // event completes while the card is still moving.
    if (IsLocal(player)) {
        auto wait = WaitSeconds(d);
        co_await wait;
        // With a blind nil bonus in play the local hand is left face down here, so the player can
        // bid without having seen it.
        if (currentConfig.NilBidBlindBonus() == 0)
            if (CardController* still = dealt.Get()) still->Flip(true, 0.25f);
    }
    // 13 is a full hand, 52 cards over four seats, so sorting happens once, on the last card dealt
    // to the seat.
    if (CardFanController* still = row.Get(); still && still->cards.size() == 13) {
        still->Sort();
        still->RearrangeCards();
    }
}

Runtime::Task<> SpadesVisualizedController::BidMade(ContextPtr context) {
    const auto player = ReadPlayer(*context);
    std::int32_t bid = 0;
    if (!player || !TryRead(*context, "bid", bid)) co_return;
    const float d = bidMadeSeconds * timingMultiplier;
    if (SpadesPlayerGameWidget* widget = WidgetOf(player->seat())) widget->IncrementBid(bid, d);
    auto wait = WaitSeconds(d);
    co_await wait;
}

Runtime::Task<> SpadesVisualizedController::CardPlayed(ContextPtr context) {
    const auto read = ReadSeatCard(*context);
    std::vector<Card> trick;
    CardFanController* trickRow = trickCardController.Get();
    if (!read || !TryRead(*context, "trick", trick) || !trickRow) co_return;
    CardController* view = read->view;
    CardFanController* hand = read->hand;
    const float d = cardPlayedSeconds * timingMultiplier;
    const Runtime::Ref<CardController> played(*view);
    const Runtime::Ref<CardFanController> row(*hand);
    MoveCard(*hand, *trickRow, *view, d);
    // The travel time is split into two halves so that the card can turn over midway, when the
    // hand also closes its gap. Together the waits still add up to `d`.
    auto first = WaitSeconds(d * 0.5f);
    co_await first;
    // Checked because a card from the local hand is usually face up already, and another flip
    // would be wrong for it.
    if (CardController* still = played.Get(); still && still->Card().CurrentState() == CardLibrary::CardState::FaceDown)
        still->Flip(true, 0.25f);
    if (CardFanController* still = row.Get()) still->RearrangeCards();
    auto second = WaitSeconds(d * 0.5f);
    co_await second;
}

Runtime::Task<> SpadesVisualizedController::TrickWon(ContextPtr context) {
    const auto player = ReadPlayer(*context);
    Card card;
    std::int32_t tricksWonTotal = 0;
    if (!player || !TryRead(*context, "card", card) || !TryRead(*context, "tricksWonTotal", tricksWonTotal)) co_return;
    const float d = trickWonSeconds * timingMultiplier;
    if (SpadesPlayerGameWidget* widget = WidgetOf(player->seat()))
        widget->IncrementTricks(tricksWonTotal - 1, tricksWonTotal, d);
    auto wait = WaitSeconds(d);
    co_await wait;
    // Looked up after the wait, since the rows may have been destroyed during it. The move to the
    // won pile is only started here; the event ends a frame later without waiting for it to
    // finish.
    CardFanController* trickRow = trickCardController.Get();
    CardFanController* pile = WonPileOf(player->seat());
    if (trickRow && pile) MoveAllCards(*trickRow, *pile, timingMultiplier * 0.33f, false);
    auto frame = Runtime::NextFrame();
    co_await frame;
}

Runtime::Task<> SpadesVisualizedController::Scored(ContextPtr context) {
    const auto player = ReadPlayer(*context);
    std::int32_t scoreAdded = 0, scoreTotal = 0;
    if (!player || !TryRead(*context, "scoreAdded", scoreAdded) || !TryRead(*context, "scoreTotal", scoreTotal))
        co_return;
    const float d = scoredSeconds * timingMultiplier;
    const std::int32_t seat = player->seat();
    if (SpadesPlayerGameWidget* widget = WidgetOf(seat)) {
        // The previous value is worked back from the event: a total of 95 with 42 added means 53
        // before.
        widget->SetScore(scoreTotal - scoreAdded, scoreTotal, currentConfig.ScoreTarget(), d);
        std::int32_t bagsEarned = 0, bagsTotal = 0;
        // Bags are optional: an event without both numbers leaves the bag counter as it is, while
        // the rest still runs.
        if (TryRead(*context, "bagsEarned", bagsEarned) && TryRead(*context, "bagsTotal", bagsTotal))
            widget->IncrementBags(bagsEarned, bagsTotal, d);
    }
    auto wait = WaitSeconds(d);
    co_await wait;
    // Tricks and bid return to 0 for the next round only after the wait, so the finished round's
    // numbers stay readable. Bags are not reset, since they carry over.
    if (SpadesPlayerGameWidget* widget = WidgetOf(seat)) {
        widget->SetTricks(0);
        widget->SetBid(0);
    }
}

// Returns the won cards to the deck, works out who won the round, feeds the game statistics and
// shows the results. The event stays open until the panel is dismissed, which keeps the next step
// from running behind it.
Runtime::Task<> SpadesVisualizedController::RoundOver(ContextPtr context) {
    std::int32_t round = 0;
    std::shared_ptr<ContextArray> seats;
    if (!TryRead(*context, "round", round) || !TryRead(*context, "scoreContextBySeat", seats) || !seats) co_return;
    if (CardFanController* deck = deckCardController.Get())
        for (std::size_t seat = 0; seat < tricksWonControllerBySeat.size(); ++seat)
            if (CardFanController* pile = tricksWonControllerBySeat[seat].Get())
                MoveAllCards(*pile, *deck, 0.25f, true);

    std::int32_t winningTeam = 0, best = 0;
    bool hasLocalPlayer = false;
    for (const ContextPtr& seat : *seats) {
        if (!seat) continue;
        const auto player = ReadPlayer(*seat);
        std::int32_t added = 0;
        if (!player || !TryReadInt(*seat, "scoreAdded", added)) continue;
        // The comparison is strict, so on a tie the earlier seat keeps the lead. With 40, 62, 40,
        // 62 added, seat 1 sets the winning team and seat 3 does not replace it.
        if (added > best) {
            best = added;
            winningTeam = player->team();
        }
        if (IsLocal(player)) hasLocalPlayer = true;
    }
    // A second pass is needed because the winning team is known only after all seats have been
    // compared.
    for (const ContextPtr& seat : *seats)
        if (seat) gameEndStatsTracker.Track(*seat, winningTeam);
    // Written before Display, which receives this same context.
    context->Set("gameScoreTarget", currentConfig.ScoreTarget());

    // Shared with the panel's callback, which may be called after this coroutine has gone.
    auto dismissed = std::make_shared<bool>(false);
    SpadesResultsPopup* results = resultsWidget.Get();
    if (results)
        results->Display("Round " + std::to_string(round) + " Results", {"Bid", "Tricks", "Scored", "Total"}, context,
                         [dismissed] { *dismissed = true; });
    else
        *dismissed = true;
    // Just longer than the 0.25 second moves started above, so the deck is rearranged after the
    // cards land. The 330 ms wait that follows covers the 0.33 second rearrangement in the same
    // way.
    auto settle = Runtime::Delay(251, Runtime::DelayType::Scaled);
    co_await settle;
    if (CardFanController* deck = deckCardController.Get()) deck->RearrangeCards(0.33f);
    auto gather = Runtime::Delay(330, Runtime::DelayType::Scaled);
    co_await gather;
    // With only computer players nobody is there to close the panel, so it hides itself after 3
    // seconds divided by the game speed, for example 1.5 seconds at speed 2.
    if (!hasLocalPlayer) {
        auto shown = WaitSeconds(3.0f * timingMultiplier);
        co_await shown;
        if (SpadesResultsPopup* panel = resultsWidget.Get()) panel->GetGameObject().SetActive(false);
        *dismissed = true;
    }
    const Runtime::Ref<SpadesResultsPopup> panel = resultsWidget;
    // Also ends when the panel is destroyed, as its callback might then not come.
    auto waiting = Runtime::WaitUntil([dismissed, panel] { return *dismissed || !panel; }, _lifetime.Token());
    co_await waiting;
}

void SpadesVisualizedController::SpadesGameResults(const ContextPtr& context) {
    SpadesResultsPopup* results = resultsWidget.Get();
    if (results) results->ToggleProgressBar(false);
    std::int32_t winningTeam = 0;
    std::shared_ptr<ContextArray> seats;
    if (!TryRead(*context, "winningTeam", winningTeam) || !TryRead(*context, "scoreContextBySeat", seats) || !seats)
        return;
    // Adds the whole game's tallies to the seat contexts before Display gets the context that
    // holds them.
    gameEndStatsTracker.InjectEndGameStats(*seats);
    if (!results) return;
    const Runtime::Ref<SpadesVisualizedController> self(*this);
    // The callback holds a Ref rather than `this`, because hiding the panel during teardown can
    // call it after the table has gone. Otherwise it restores the progress bar and starts a new
    // game with four newly made players.
    results->Display("Game Complete!", {"Total Bids", "All Tricks", "Rounds Won", "Final Score"}, context, [self] {
        // Hidden because the table is going away: no next game.
        SpadesVisualizedController* controller = self.Get();
        if (!controller || !controller->resultsWidget) return;
        controller->resultsWidget->ToggleProgressBar(true);
        controller->StartGame(true, controller->GetPlayers(4));
    });
}

}  // namespace Tarnwick::Spades
