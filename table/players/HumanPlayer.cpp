#include "table/players/HumanPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/IFtueService.h"
#include "dailydeal/IDailyDealPopup.h"
#include "dailydeal/IDailyDealService.h"
#include "engine/board/ISpadesBoostGameplay.h"
#include "engine/cards/CardExtensions.h"
#include "engine/cards/CardValue.h"
#include "engine/cards/GameplayModelExtensions.h"
#include "engine/decks/Deck.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/IInventory.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/bidding/BidSuggestionUtility.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/cards/CardController.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/hand/GameBoardArea.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/layout/LayersManager.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace Tarnwick::Spades {

namespace {

constexpr std::string_view DailyDealLogCategory = "DailyDealService";
constexpr std::string_view OnTheRailsLogCategory = "GameController";

void Log(std::string_view text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(text);
    else
        Runtime::PlatformLog::Info(text);
}

void LogError(std::string_view text, std::optional<std::string_view> category = std::nullopt) {
    if (auto debug = GameSystems::TryGet<IDebug>()) {
        if (category)
            debug->LogError(text, *category);
        else
            debug->LogError(text);
        return;
    }
    Runtime::PlatformLog::Error(category ? std::string(*category) + ": " + std::string(text) : std::string(text));
}

void LogException(const std::exception& error) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogException(error);
    else
        Runtime::PlatformLog::Error(error.what());
}

std::string Describe(const ContextPtr& context) {
    if (!context) return "null";
    try {
        return JsonExtensions::ToJsonPretty(*context);
    } catch (const std::exception& error) {
        return std::string("(unwritable: ") + error.what() + ")";
    }
}

}  // namespace

HumanPlayer::HumanPlayer(Runtime::Ref<SpadesCardFanController> handFan, std::int32_t seat, std::int32_t team,
                         Runtime::Ref<Runtime::GameObject> bidLayout, Runtime::Ref<CardSelectController> cardSelection,
                         Runtime::Ref<CarouselBidPopup> bidPopup, std::shared_ptr<IDailyDealPopup> dailyDealPopup,
                         std::shared_ptr<IFtueService> onboarding)
    : _seat(seat),
      _team(team),
      cardSelectController(std::move(cardSelection)),
      handController(std::move(handFan)),
      bidLayoutGroup(std::move(bidLayout)),
      modifiableContext(MakeContext()),
      bidPopupController(std::move(bidPopup)),
      dailyDealPopupController(std::move(dailyDealPopup)),
      ftueService(std::move(onboarding)),
      promptContext(MakeContext()) {}

HumanPlayer::~HumanPlayer() {
    // Before the members go: a request still waiting must not wake up to a player that is gone.
    AbandonOwnedTasks();
    HideScriptedStep();
}

// --- Table parts ---

ISpadesBoostGameplay* HumanPlayer::BoostGameplay() const {
    if (tableParts.boostGameplay) return tableParts.boostGameplay();
    GameController* controller = GameController::instance();
    return controller ? controller->GetSpadesBoostGameplay() : nullptr;
}

GameBoardArea* HumanPlayer::TrickArea() const {
    if (tableParts.trickArea) return tableParts.trickArea();
    GameController* controller = GameController::instance();
    return controller ? controller->GetGameBoardArea() : nullptr;
}

// --- Queries ---

bool HumanPlayer::HandContains(const std::vector<Card>& hand, const CardController& visualizedCard) {
    return std::any_of(hand.begin(), hand.end(), [&visualizedCard](const Card& card) {
        return GameplayModelExtensions::IsSame(card, visualizedCard.Card());
    });
}

bool HumanPlayer::IsHighValue(const Card& card) {
    return card.suit == Suit::Spade ? card.rank >= 10 : card.rank >= 13;
}

void HumanPlayer::ForgetSelf(Context& context) const {
    Value* player = context.Find("player");
    std::shared_ptr<ISpadesPlayer> stored;
    if (player && player->TryCast(stored) && stored.get() == static_cast<const ISpadesPlayer*>(this)) *player = Value();
}

void HumanPlayer::LeaveTable() {
    ForgetSelf(*modifiableContext);
    ForgetSelf(*promptContext);
    isAwaitingInput() = false;
    // A wait still open ends with the table: its coroutines (and the board's above them, which hold
    // this player) are let go without resuming when the sources go.
    IHumanPlayer::SuperSpadeQueuedFlag::Listen({});
    const auto bidAnswer = std::move(_bidAnswer);
    const auto cardAnswer = std::move(_cardAnswer);
    HideScriptedStep();
    // An answer that came just before (a forfeit, the screen closed by the scene's unload) has its
    // request waiting out a frame: it must not resume into the board above it, which goes with the
    // table. The player is done with the table, so every coroutine of its own is let go now.
    AbandonOwnedTasks();
}

// --- Bid ---

Runtime::Task<std::int32_t> HumanPlayer::Bid(const std::vector<Card>& hand, std::int32_t minimum,
                                             std::int32_t maximum, ContextPtr gameContext) {
    auto request = std::make_shared<BidRequest>();
    isAwaitingInput() = true;
    modifiableContext->Clear();
    if (gameContext)
        for (const auto& [key, value] : *gameContext) modifiableContext->Set(key, value);

    // `hand` is the board's and read here only, before the first wait.
    std::int32_t highCards = 0;
    std::int32_t hotHandCards = 0;
    for (const Card& card : hand) {
        if (IsHighValue(card)) ++highCards;
        if (Deck::IsHighValue(card)) ++hotHandCards;
    }

    // A Hot Hand re-deal is judged by the counts before and after it, so every bid but the first of a
    // game tells analytics both.
    const ContextPtr& external = GameController::externalContext();
    std::int32_t previous = 0;
    const Value* current = external->Find(HotHandCurrentKey);
    if (current && current->TryCast(previous)) {
        external->Set(HotHandPreviousKey, previous);
        external->Set(HotHandCurrentKey, hotHandCards);
        NotificationManager::Post(this, "HotHandAnalyticEvent", external);
    }
    external->Set(HotHandCurrentKey, hotHandCards);

    modifiableContext->Set("highCardsCount", highCards);
    modifiableContext->Set("minimum", minimum);
    modifiableContext->Set("maximum", maximum);
    const std::int32_t suggested = BidSuggestionUtility::GetSuggestedBid(hand);
    Log(fmt::format("Suggested bid of [{0}] ready to be forwarded to a bid popup!", suggested));
    modifiableContext->Set("suggestedBid", suggested);

    // Heard from before the first wait: a forfeit that comes while the screen is still opening answers
    // the request too (the opening then ends without a pointer and no wait for a bid follows).
    BidRequest* answered = request.get();
    NotificationManager::AddObserver(ForfeitNotification, NotificationOwner(request),
                                     [answered](const NotificationPtr&) {
                                         answered->chosen = 1;
                                         Wake(answered->answered);
                                     });
    request->screen = ChooseBidScreen();
    auto opening = OpenBidScreen(request);
    co_await opening;

    while (request->chosen == -1) {
        auto wait = WaitForBidAnswer(request);
        co_await wait;
    }
    request->finished = true;
    // A forfeit answers while the screen may still be up: its pointer goes with the request.
    HideScriptedStep();
    NotificationManager::RemoveObserver(request.get(), ForfeitNotification);
    isAwaitingInput() = false;
    ForgetSelf(*modifiableContext);
    co_return request->chosen;
}

HumanPlayer::BidScreen HumanPlayer::ChooseBidScreen() {
    // The daily deal sets the bid itself, even in a round that would otherwise teach bidding.
    auto dailyDeal = GameSystems::TryGet<IDailyDealService>();
    if (dailyDeal && dailyDeal->IsActive()) {
        if (IDailyDealService::RecordPtr record = dailyDeal->GetCurrentGameData()) {
            modifiableContext->Set(IDailyDealPopup::BidTargetKey, record->bidTarget);
            modifiableContext->Set("dailyDealGameData", Value(record));
            return BidScreen::DailyDeal;
        }
        LogError("A daily deal is active without its game data: the bid is asked as in a regular round",
                 DailyDealLogCategory);
    }
    if (ftueService && ftueService->IsFtueOnboardingIntroRound() && !ftueService->HasPlayerDeclinedOnboarding())
        return BidScreen::Onboarding;
    return BidScreen::Bidding;
}

Runtime::Task<> HumanPlayer::OpenBidScreen(const std::shared_ptr<BidRequest>& request) {
    const std::uint64_t opening = ++request->opening;
    const std::weak_ptr<BidRequest> weak = request;
    const ContextPtr context = modifiableContext;
    switch (request->screen) {
        case BidScreen::DailyDeal: {
            std::shared_ptr<IDailyDealPopup> popup = dailyDealPopupController;
            if (!popup) popup = std::make_shared<InstantDailyDealPopup>();
            return popup->ShowPopup(context, [weak, opening, context] {
                OnBidScreenClosed(weak, opening, context, ChosenKey, true, DailyDealLogCategory);
            });
        }
        case BidScreen::Onboarding:
            return ftueService->ShowFtueBidScreen(context, [weak, opening, context] {
                OnBidScreenClosed(weak, opening, context, OnboardingBidKey, false, std::nullopt);
            });
        case BidScreen::Bidding:
            break;
    }
    CarouselBidPopup* screen = bidPopupController.Get();
    if (!screen) {
        // Nothing can answer now but a forfeit, which the table sends when it restarts the game.
        LogError(fmt::format("HumanPlayer: seat {0} has no bidding screen to bid on", _seat));
        return Runtime::CompletedTask();
    }
    const std::weak_ptr<HumanPlayer> self = weak_from_this();
    Runtime::Task<> shown = screen->ShowPopup(context, [weak, opening, context, self](BidScreenOutcome outcome) {
        // The pointer goes with the screen, before the board hears the bid.
        if (auto player = self.lock()) player->HideScriptedStep();
        // A screen taken down with the table (another scene loading) refused nothing: no error.
        OnBidScreenClosed(weak, opening, context, ChosenKey, outcome != BidScreenOutcome::TakenDown, std::nullopt);
    });
    std::int32_t scripted = 0;
    const auto onTheRails = GameSystems::TryGet<IOnTheRailsManager>();
    if (!onTheRails || !onTheRails->TryGetBid(*context, scripted)) return shown;
    return PointAtScriptedBid(std::move(shown), Runtime::Ref<CarouselBidPopup>(screen), weak, opening, scripted);
}

Runtime::Task<> HumanPlayer::PointAtScriptedBid(Runtime::Task<> shown, Runtime::Ref<CarouselBidPopup> screen,
                                                std::weak_ptr<BidRequest> weakRequest, std::uint64_t opening,
                                                std::int32_t scriptedBid) {
    // The hand is placed once the screen stands where it is shown, not where its entrance starts.
    co_await shown;
    const std::shared_ptr<BidRequest> request = weakRequest.lock();
    CarouselBidPopup* open = screen.Get();
    if (!open || !request || request->finished || request->opening != opening || request->chosen != -1) co_return;
    // Closed while it came in: that opening is over, and the next one points for itself. (A player the
    // table let go meanwhile never gets here: LeaveTable ends its coroutines.)
    if (!open->IsOpen() || request->reopen) co_return;
    ShowScriptedBid(*open, scriptedBid);
}

void HumanPlayer::OnBidScreenClosed(const std::weak_ptr<BidRequest>& weakRequest, std::uint64_t opening,
                                    const ContextPtr& context, std::string_view key, bool logMissing,
                                    std::optional<std::string_view> logCategory) {
    const std::shared_ptr<BidRequest> request = weakRequest.lock();
    if (!request || request->finished || request->opening != opening) return;
    // Already answered, by a forfeit: the screen goes with the table being taken down, not for want of
    // a bid.
    if (request->chosen != -1) return;
    std::int32_t bid = -1;
    const Value* stored = context ? context->Find(key) : nullptr;
    if (stored && stored->TryConvert(bid) && bid != -1) {
        request->chosen = bid;
        Wake(request->answered);
        return;
    }
    if (logMissing) LogError(NoChosenBidMessage + Describe(context), logCategory);
    // A screen taken away without a bid would leave the board waiting for ever: it is shown again.
    request->reopen = true;
    Wake(request->answered);
}

void HumanPlayer::Wake(const std::weak_ptr<Runtime::TaskCompletionSource<>>& answered) {
    if (auto source = answered.lock()) source->TrySetResult();
}

Runtime::Task<> HumanPlayer::WaitForAnswer(Runtime::Task<> answered) {
    co_await answered;
    auto frame = Runtime::NextFrame();
    co_await frame;
}

Runtime::Task<> HumanPlayer::WaitForBidAnswer(std::shared_ptr<BidRequest> request) {
    if (request->reopen) {
        // Closed while it opened: shown again a frame on, never twice in one frame.
        auto frame = Runtime::NextFrame();
        co_await frame;
    } else {
        _bidAnswer = std::make_shared<Runtime::TaskCompletionSource<>>();
        request->answered = _bidAnswer;
        auto answer = WaitForAnswer(_bidAnswer->GetTask());
        co_await answer;
    }
    if (!request->reopen || request->chosen != -1) co_return;
    request->reopen = false;
    auto opening = OpenBidScreen(request);
    co_await opening;
}

// --- Card ---

Runtime::Task<Card> HumanPlayer::PlayCard(const std::vector<Card>& boardHand, const std::vector<Card>& boardTrick,
                                          std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr context) {
    // The board refills its lists for the next turn: this request keeps copies.
    std::vector<Card> hand(boardHand);
    const std::vector<Card> trick(boardTrick);
    if (hand.empty()) throw std::invalid_argument("HumanPlayer::PlayCard: the board offered no playable card");
    if (!context) context = MakeContext();

    auto request = std::make_shared<CardRequest>();
    playableControllers.clear();
    nonPlayableControllers.clear();
    if (auto* fan = handController.Get()) fan->legalCards.clear();
    if (auto* selection = cardSelectController.Get()) selection->cardsList.clear();

    auto queued = PlaySuperSpadeIfQueued(hand, context);
    const std::optional<Card> superSpade = co_await queued;
    if (superSpade) co_return *superSpade;

    isAwaitingInput() = true;
    std::optional<Card> scripted;
    const auto onTheRails = GameSystems::TryGet<IOnTheRailsManager>();
    Card scriptedCard;
    if (onTheRails && onTheRails->TryGetCard(*context, scriptedCard)) {
        if (std::find(hand.begin(), hand.end(), scriptedCard) != hand.end()) {
            scripted = scriptedCard;
            hand.assign(1, scriptedCard);
        } else {
            LogError(fmt::format("Player[{0}] is OnTheRails and asked to play {1}, but it wasn't in their hand! "
                                 "Their hand: {2}",
                                 _seat, scriptedCard.ToString(), GameplayModelExtensions::ToSmallString(hand)),
                     OnTheRailsLogCategory);
        }
    }

    promptContext->Clear();
    for (const auto& [key, value] : *GameController::externalContext()) promptContext->Set(key, value);
    for (const auto& [key, value] : *context) promptContext->Set(key, value);
    promptContext->Set("hand", hand);
    promptContext->Set("trick", trick);
    promptContext->Set("bid", bidCommitment);
    promptContext->Set("tricksWon", tricksWon);
    if (auto self = weak_from_this().lock()) promptContext->Set("player", std::shared_ptr<ISpadesPlayer>(self));
    SpadesCardFanController* fan = handController.Get();
    promptContext->Set("playerHandCardCount", static_cast<std::int32_t>(fan ? fan->cards.size() : 0));

    NotificationManager::Post(this, "PromptToPlayCard", promptContext);
    if (auto* selection = cardSelectController.Get()) selection->isPlayerTurn = true;

    const std::weak_ptr<CardRequest> weak = request;
    if (fan) {
        CardSelectController* selection = cardSelectController.Get();
        for (const auto& ref : fan->cards) {
            CardController* view = ref.Get();
            if (!view) continue;
            // The hand's presses, playable or not, reach this selection.
            if (selection) view->SetTouchInput(*selection);
            if (!HandContains(hand, *view)) {
                nonPlayableControllers.emplace_back(view);
                continue;
            }
            view->SetHilightOnHover(true);
            view->CardSelected = [weak](CardController& selected) {
                auto chosen = weak.lock();
                // The first card taken is the answer; a second one before the board hears it stays.
                if (!chosen || chosen->cardChosen) return;
                chosen->cardChosen = CardExtensions::ToCard(selected.Card());
                Wake(chosen->answered);
            };
            playableControllers.emplace_back(view);
            if (selection) selection->RegisterCard(view->GetGameObject(), *view);
            fan->legalCards.emplace_back(view);
        }
        auto spacing = fan->AdjustCardSpacing();
        co_await spacing;
    }

    const bool scriptedStep = scripted && onTheRails->IsOnTheRails(*context);
    if (scriptedStep) ShowScriptedCard(*scripted);

    for (const auto& ref : playableControllers)
        if (CardController* view = ref.Get()) view->SetSelectableVisualState(true);
    for (const auto& ref : nonPlayableControllers)
        if (CardController* view = ref.Get()) view->SetSelectableVisualState(false);

    request->forfeitRequested = false;
    CardRequest* forfeited = request.get();
    NotificationManager::AddObserver(ForfeitNotification, NotificationOwner(request),
                                     [forfeited](const NotificationPtr&) {
                                         forfeited->forfeitRequested = true;
                                         Wake(forfeited->answered);
                                     });
    IHumanPlayer::SuperSpadeQueuedFlag::Listen([weak] {
        if (auto waiting = weak.lock()) Wake(waiting->answered);
    });
    NotificationManager::Post(this, "CardsReadyAnimationTrigger", promptContext);

    while (!request->cardChosen) {
        if (request->forfeitRequested) {
            // The board is being finished: any card of the hand will do, and the table is torn down next.
            if (scriptedStep) HideScriptedStep();
            NotificationManager::RemoveObserver(request.get(), ForfeitNotification);
            IHumanPlayer::SuperSpadeQueuedFlag::Listen({});
            isAwaitingInput() = false;
            ForgetSelf(*promptContext);
            co_return hand.front();
        }
        // A Super Spade queued while the human chooses is played at once.
        auto queuedNow = PlaySuperSpadeIfQueued(hand, context);
        std::optional<Card> played = co_await queuedNow;
        if (played) request->cardChosen = played;
        if (request->cardChosen || request->forfeitRequested) continue;
        _cardAnswer = std::make_shared<Runtime::TaskCompletionSource<>>();
        request->answered = _cardAnswer;
        auto answer = WaitForAnswer(_cardAnswer->GetTask());
        co_await answer;
    }

    if (scriptedStep) HideScriptedStep();
    const Card chosen = *request->cardChosen;
    FinishCardRequest(request, chosen);
    co_return chosen;
}

void HumanPlayer::FinishCardRequest(const std::shared_ptr<CardRequest>& request, const Card& chosen) {
    if (auto* selection = cardSelectController.Get()) selection->isPlayerTurn = false;
    NotificationManager::RemoveObserver(request.get(), ForfeitNotification);
    IHumanPlayer::SuperSpadeQueuedFlag::Listen({});
    for (const auto& ref : playableControllers) {
        if (CardController* view = ref.Get()) {
            view->SetHilightOnHover(false);
            view->CardSelected = nullptr;
        }
    }
    for (const auto& ref : nonPlayableControllers)
        if (CardController* view = ref.Get()) view->SetSelectableVisualState(true);
    // The rest of the hand stays dimmed until the next prompt.
    if (auto* fan = handController.Get())
        for (const auto& ref : fan->cards)
            if (CardController* view = ref.Get(); view && !GameplayModelExtensions::IsSame(chosen, view->Card()))
                view->SetSelectableVisualState(false);
    isAwaitingInput() = false;
    ForgetSelf(*promptContext);
}

// --- Scripted steps ---

void HumanPlayer::ShowScriptedBid(CarouselBidPopup& screen, std::int32_t scriptedBid) {
    // The first game's bid: the screen stands on the scripted bid, and the hand points at its button,
    // lifted over the dim; the partner's bubble names the bid.
    HideScriptedStep();
    Runtime::GameObject* button = nullptr;
    try {
        button = screen.SelectFtueBidAndGetHighlightObject(scriptedBid);
    } catch (const std::out_of_range&) {
        LogError(fmt::format("Player[{0}] is OnTheRails with a bid of {1}, which the bidding screen does not offer",
                             _seat, scriptedBid),
                 OnTheRailsLogCategory);
        return;
    }
    if (auto objectives = GameSystems::TryGet<IObjectiveSystem>())
        objectives->DataEvent("ShowFtueBidTooltip", MakeContext({{"targetBid", scriptedBid}}));
    _pointers = GameSystems::TryGet<IUIPointerManager>();
    if (!_pointers) {
        Log("HumanPlayer: no pointer manager, the scripted bid is offered without a pointer");
        return;
    }
    if (!button) return;
    HighlightObject(*button, false);
    _scriptedPointer = _pointers->SpawnPointer(Runtime::Vector3{0, 0, 0}, true);
    Runtime::RectTransform* hand = _scriptedPointer ? _scriptedPointer->PointerTransform() : nullptr;
    if (!hand) return;
    hand->SetLocalPosition(UIPointerController::GetCenter(button->GetTransform(), *hand));
    _scriptedPointer->MoveHandVertically();
    _scriptedPointer->FadePointerInTween(ScriptedPointerFadeSeconds);
}

void HumanPlayer::HighlightObject(Runtime::GameObject& object, bool strip) {
    const bool added = object.GetComponent<Runtime::Canvas>() == nullptr;
    _pointers->HighlightObject(&object, HighlightSortingOrder);
    _highlights.push_back({Runtime::Ref<Runtime::GameObject>(&object), added, strip});
}

void HumanPlayer::ShowScriptedCard(const Card& scriptedCard) {
    // The hand points at the card the first game asks for, over a dim; the hand and the trick are lifted
    // above the dim, and the tooltip names the card.
    HideScriptedStep();
    _pointers = GameSystems::TryGet<IUIPointerManager>();
    if (!_pointers) {
        Log("HumanPlayer: no pointer manager, the scripted card is offered without a pointer");
    } else {
        _scriptedPointer = _pointers->SpawnPointer(Runtime::Vector3{0, 0, 0}, true);
    }
    SpadesCardFanController* fan = handController.Get();
    CardController* target = nullptr;
    if (fan) {
        for (const auto& ref : fan->cards)
            if (CardController* view = ref.Get(); view && GameplayModelExtensions::IsSame(scriptedCard, view->Card())) {
                target = view;
                break;
            }
        if (_pointers) HighlightObject(fan->GetGameObject(), false);
    }
    if (auto objectives = GameSystems::TryGet<IObjectiveSystem>())
        objectives->DataEvent("ShowFtueCardTooltip", MakeContext({{"targetCard", CardValue(scriptedCard)}}));
    if (GameBoardArea* trickArea = TrickArea(); trickArea && _pointers)
        for (const auto& ref : trickArea->cards)
            if (CardController* view = ref.Get()) HighlightObject(view->GetGameObject(), true);
    Runtime::RectTransform* hand = _scriptedPointer ? _scriptedPointer->PointerTransform() : nullptr;
    if (!hand || !target) return;
    hand->SetLocalPosition(UIPointerController::GetCenter(target->GetTransform(), *hand));
    _scriptedPointer->MoveHandVertically();
    _scriptedPointer->FadePointerInTween(ScriptedPointerFadeSeconds);
}

void HumanPlayer::HideScriptedStep() {
    if (_scriptedPointer) {
        _scriptedPointer->Dismiss();
        _scriptedPointer.reset();
    }
    // Put back in reverse: the hand goes back after the cards that were lifted with it.
    for (auto it = _highlights.rbegin(); it != _highlights.rend(); ++it) {
        Runtime::GameObject* object = it->object.Get();
        if (!object || !_pointers) continue;
        if (!it->strip) _pointers->DeHighlightObject(object);
        // A canvas the lift gave is taken away again, so that nothing of the step stays on the object.
        if (it->strip || it->addedCanvas) _pointers->StripObject(object);
    }
    _highlights.clear();
    _pointers.reset();
}

// --- Super Spade ---

Runtime::Task<std::optional<Card>> HumanPlayer::PlaySuperSpadeIfQueued(const std::vector<Card>& hand,
                                                                       ContextPtr context) {
    if (!isSuperSpadeQueued) co_return std::nullopt;
    auto play = PlaySuperSpade(hand, std::move(context));
    std::optional<Card> played = co_await play;
    if (!played) {
        isSuperSpadeQueued = false;
        NotificationManager::Post("SuperSpadeFailed");
    }
    co_return played;
}

Runtime::Task<std::optional<Card>> HumanPlayer::PlaySuperSpade(const std::vector<Card>&, ContextPtr context) {
    if (!context) context = MakeContext();
    Card replaced = Card::SuperSpade();
    if (const std::optional<Card> stored = TableCardChoreographer::superSpadesReplaceCard()) {
        // A resumed game: the saved hand holds the Super Spade already.
        replaced = *stored;
    } else {
        ISpadesBoostGameplay* board = BoostGameplay();
        const auto inventory = GameSystems::TryGet<IInventory>();
        if (!board || !inventory || !board->SuperSpadeCardReplace(_seat, *inventory, context, replaced)) {
            LogException(std::runtime_error(SuperSpadeFailedMessage));
            co_return std::nullopt;
        }
    }
    context->Set("superSpadeCard", CardValue(Card::SuperSpade()));
    context->Set("cardReplaced", CardValue(replaced));
    auto notification = std::make_shared<Notification>(this, TableCardChoreographer::SuperSpadeVisualSwapNotification,
                                                       context);
    NotificationManager::Post(notification);
    auto swapped = NotificationManager::PostAwaitableNotification(notification);
    co_await swapped;
    isSuperSpadeQueued = false;
    co_return Card::SuperSpade();
}

// --- Blind nil ---

namespace {

template <class FanRef>
void TurnHandUp(const FanRef& handController) {
    if (auto* fan = handController.Get())
        for (const auto& ref : fan->cards)
            if (CardController* view = ref.Get()) view->Flip(true, HumanPlayer::BlindNilFlipDelay);
}

}  // namespace

Runtime::Task<bool> HumanPlayer::PromptBlindRound() {
    // A daily deal fixes the player's bid: there is no nil, blind or not, to ask about.
    if (auto dailyDeal = GameSystems::TryGet<IDailyDealService>(); dailyDeal && dailyDeal->IsActive()) {
        TurnHandUp(handController);
        co_return false;
    }
    auto answer = std::make_shared<std::optional<bool>>();
    GenericDialogPopup::ButtonDefinitions buttons;
    buttons.emplace_back(StandardButtonStyle::Confirm, "Confirm_Blind_Nil", [answer] { *answer = true; });
    buttons.emplace_back(StandardButtonStyle::Neutral, "No", [answer] { *answer = false; });
    auto dialog = GenericDialogPopup::ContextHelper::CreatePopupContext(
        "BlindNil_Title", "BlindNil_Prompt", GenericDialogPopup::TextOnlyIconName, {}, {}, std::move(buttons));

    // A question that cannot be asked would hold the round for ever: it is taken as a no.
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) {
        LogError("HumanPlayer: no popup manager to ask for blind nil; the answer is no");
        *answer = false;
    } else {
        // Closed without a choice (the back key, say), the question is answered no, or the round would
        // wait for ever.
        const auto closedWithoutChoice = [answer](const ContextPtr&) {
            if (!answer->has_value()) *answer = false;
        };
        auto shown = popups->ShowPopup(PopupType::PriorityPopup, GenericDialogPopup::PopupName, dialog,
                                       closedWithoutChoice, 1.0f);
        try {
            co_await shown;
        } catch (const std::exception& error) {
            LogError(std::string("HumanPlayer: the blind-nil question failed to show (") + error.what() +
                     "); the answer is no");
            *answer = false;
        }
    }
    auto answered = Runtime::WaitUntil([answer] { return answer->has_value(); });
    co_await answered;

    // The hand was dealt face down for the question; it is turned up whatever the answer.
    TurnHandUp(handController);
    co_return **answer;
}

}  // namespace Tarnwick::Spades
