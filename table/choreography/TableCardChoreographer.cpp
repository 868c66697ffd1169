/*
 * Moves the card views of a Spades table between deck pile, hands, trick area and won piles as
 * game events arrive. PrepareVisualCards makes the views and files them by the card's text, where
 * later steps find them. CardDealt collects them by seat and starts the dealing animation with the
 * last card, CardPlayed takes one to the trick, and TrickWon sends the trick to the winner's pile
 * and back to the deck. ResetDeal must run between deals. The card swapped for the Super Spade is
 * kept in the key-value store: CardPlayed reads it and TrickWon clears it.
 */
#include "table/choreography/TableCardChoreographer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "engine/board/ISpadesPlayer.h"
#include "engine/cards/CardValue.h"
#include "engine/decks/Deck.h"
#include "engine/decks/IDeck.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "rules/values/IStatistics.h"
#include "table/cards/CardController.h"
#include "table/GameController.h"
#include "table/IAnnouncementManager.h"
#include "table/TableIds.h"
#include "table/cards/CardFactory.h"
#include "table/choreography/SuperSpadeAnimation.h"
#include "table/hand/GameBoardArea.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/hand/SpadesPlayerCardSorter.h"
#include "ui/audio/AudioSystem.h"
#include "ui/extensions/GeometryExtensions.h"
#include "ui/transitions/UIElementsTransitionManager.h"
#include "ui/transitions/UITransitionBase.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

// A rank of 14 becomes 1 and other ranks pass unchanged. The result serves for drawing; the views
// are filed under the card as the rules count it.
CardLibrary::PlayingCard VisualCard(const Card& card) {
    // The table's cards count the ace as 1.
    return CardLibrary::PlayingCard(card.rank == 14 ? 1 : card.rank, card.suit);
}

// Without a debug service the text is dropped.
void DebugLog(const std::string& text, std::string_view category) {
    if (auto debug = GameSystems::TryGet<IDebug>()) debug->Log(text, category);
}

// Fans place the object behind cardRectTransform; a view that has none is placed by its own
// object.
Runtime::GameObject& RectObject(CardController& view) {
    return view.cardRectTransform ? *view.cardRectTransform.Get() : view.GetGameObject();
}

}  // namespace

// The three handlers capture `this`, so the registrations must not outlive the object. _observing
// tells OnDestroy that there is something to undo.
void TableCardChoreographer::Awake() {
    _observing = true;
    NotificationManager::AddObserver(SetSpadesGameSpeedNotification, *this,
                                     [this](const NotificationPtr& n) { OnSetSpadesGameSpeed(n); });
    NotificationManager::AddObserver(SpadesPlayerCardSorter::ChangedNotification, *this,
                                     [this](const NotificationPtr& n) { OnPlayerCardSortStyleChange(n); });
    NotificationManager::AddObserver(SuperSpadeVisualSwapNotification, *this,
                                     [this](const NotificationPtr& n) { OnSuperSpadeVisualSwap(n); });
}

void TableCardChoreographer::OnDestroy() {
    if (_observing) NotificationManager::RemoveObserver(this);
}

// Reads five timings, each with the value to use if the variable is absent. It has to run once the
// configuration is ready: earlier it changes nothing, and it does not try again by itself.
void TableCardChoreographer::InitCardAnimationSpeeds() {
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote || !remote->IsReady()) {
        Runtime::PlatformLog::Error("TableCardChoreographer: the remote configuration is not ready; the card timings "
                                    "keep their defaults");
        return;
    }
    cardPlayedDelay = remote->GetVariable<float>("animationSpeed.cardPlayedDelay", 0.4f);
    cardPlayedFinishedDelay = remote->GetVariable<float>("animationSpeed.cardPlay", 0.6f);
    trickWinCollection = remote->GetVariable<float>("animationSpeed.trickWinCollection", 0.25f);
    trickWinMove = remote->GetVariable<float>("animationSpeed.trickPileMove", 1.5f);
    beforeCardStackDelay = remote->GetVariable<float>("animationSpeed.beforeCardStackDelay", 0.6f);
}

// A speed of 2 gives a multiplier of 0.5, which halves the pauses of the dealing. The test below
// also refuses NaN, as no comparison with it is true, and infinity, whose multiplier would be 0.
// After a refused value the old multiplier stays in force.
void TableCardChoreographer::OnSetSpadesGameSpeed(const NotificationPtr& notification) {
    float speed = 0;
    if (!notification || !notification->data || !notification->data->TryGetAs("value", speed)) {
        Runtime::PlatformLog::Error("TableCardChoreographer: \"SetSpadesGameSpeed\" carries no float \"value\"; the "
                                    "game speed stays as it is");
        return;
    }
    // A speed of 0 or less would stretch every card move without end (or run time backwards).
    if (!(speed > 0) || !std::isfinite(speed)) {
        Runtime::PlatformLog::Error("TableCardChoreographer: \"SetSpadesGameSpeed\" value " + std::to_string(speed) +
                                    " is not a positive speed; the game speed stays as it is");
        return;
    }
    timingMultiplier = 1.0f / speed;
}

// Seat 0's hand alone follows the sort style; if there is no such hand yet, the change is ignored
// here.
void TableCardChoreographer::OnPlayerCardSortStyleChange(const NotificationPtr&) {
    if (auto* hand = GetPlayerHandController(0)) hand->SortAndRearrangeWithoutForcingVisualState();
}

// Stores the swapped-out card, where CardPlayed and TrickWon look it up. A notification without a
// readable card leaves the stored one as it is.
void TableCardChoreographer::OnSuperSpadeVisualSwap(const NotificationPtr& notification) {
    Card replaced;
    if (!notification || !notification->data || !notification->data->TryGetAs("cardReplaced", replaced)) return;
    SetSuperSpadesReplaceCard(replaced);
}

// An empty result means that no swap is pending. The store is read at each call, so there is no
// second copy in a member that could disagree with it.
std::optional<Card> TableCardChoreographer::superSpadesReplaceCard() {
    if (!Runtime::KeyValueStore::HasShared()) return std::nullopt;
    auto& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(SuperSpadesReplaceCardKey)) return std::nullopt;
    const std::string text = store.GetString(SuperSpadesReplaceCardKey);
    try {
        return JsonExtensions::FromJson<Card>(text, Runtime::JsonSource::Authored(SuperSpadesReplaceCardKey));
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error(std::string("The stored \"") + SuperSpadesReplaceCardKey +
                                    "\" does not read as a card and is dropped: " + error.what());
        // Deleted so that the next call finds no key instead of failing on the same text again.
        store.DeleteKey(SuperSpadesReplaceCardKey);
        return std::nullopt;
    }
}

// Passing nullopt ends the swap by removing the key; without a shared store the call does nothing.
void TableCardChoreographer::SetSuperSpadesReplaceCard(const std::optional<Card>& card) {
    if (!Runtime::KeyValueStore::HasShared()) return;
    auto& store = Runtime::KeyValueStore::Shared();
    if (card)
        store.SetString(SuperSpadesReplaceCardKey, JsonExtensions::ToJson(*card));
    else
        store.DeleteKey(SuperSpadesReplaceCardKey);
}

// Draws _fullDeckCount cards from `deck` and makes a view for each, then adds the Super Spade's
// view, which is made whatever the deck holds. The deck pile must be set beforehand, or the call
// throws.
Runtime::Task<> TableCardChoreographer::PrepareVisualCards(IDeck& deck) {
    FanRef deckPile = deckCardController;
    if (!deckPile) throw std::logic_error("TableCardChoreographer '" + Name() + "' has no deck pile to prepare into");
    std::vector<CardController*> views;
    const auto makeView = [this, &views](const Card& card, const std::string& objectName,
                                         CardController* made) -> void {
        // A card whose view could not be made gets no entry; CardDealt and CardPlayed log it when
        // they look for it.
        if (!made) return;
        made->GetGameObject().SetName(objectName);
        views.push_back(made);
        // The key comes from the rules' card and not from the drawn one, because the later lookups
        // are made with card.ToString() as well.
        cardControllerByName[card.ToString()] = CardRef(*made);
    };
    for (std::int32_t i = 0; i < _fullDeckCount; ++i) {
        const Card card = deck.DealCard();
        if (cardBackSprite) CardFactory::SetDefaultCardBack(cardBackSprite);
        auto making = CardFactory::ControllerForCard(VisualCard(card), deckPile->GetGameObject());
        const CardRef made = co_await making;
        makeView(card, "Card (" + card.ToString() + ")", made.Get());
        // Gives a frame back after cards 0, 3, 6 and so on, which spreads the making of the deck
        // over many frames instead of stalling one.
        if (i % 3 == 0) {
            auto frame = Runtime::NextFrame();
            co_await frame;
        }
    }
    const Card superSpade = Card::SuperSpade();
    auto makingSuperSpade = CardFactory::ControllerForCard(VisualCard(superSpade), deckPile->GetGameObject());
    const CardRef madeSuperSpade = co_await makingSuperSpade;
    makeView(superSpade, "Card (SuperSpade!)", madeSuperSpade.Get());
    // The pile can go with the scene during the waits above.
    if (!deckPile) co_return;
    // The pile starts out in suit and rank order, not in the order the deck gave the cards; equal
    // cards keep the order they were made in.
    std::stable_sort(views.begin(), views.end(), [](const CardController* a, const CardController* b) {
        return SpadesPlayerCardSorter::CompareCardsSuitRank(*a, *b) < 0;
    });
    deckPile->AddCards(views, AppendRect(), 0);
    deckPile->RearrangeCards(0);
}

// For callers that cannot go on without the view: an unknown card and a view that is already gone
// both throw.
CardController& TableCardChoreographer::GetCardController(const Card& card) const {
    const auto found = cardControllerByName.find(card.ToString());
    if (found == cardControllerByName.end() || !found->second)
        throw std::out_of_range("TableCardChoreographer has no card view for " + card.ToString());
    return *found->second;
}

// Gives the fan's rectangle in this object's own coordinates, so that fans under different parents
// can be compared.
Runtime::Rect TableCardChoreographer::ToRect(const SpadesCardFanController& fan) const {
    return GeometryExtensions::GetRectInLocalCoords(fan.GetTransform(), GetTransform());
}

Runtime::Rect TableCardChoreographer::AppendRect() {
    // Overlaps no slot of any fan, so the fan appends the view: every place keeps the order the cards
    // arrive in (the deal's order in a hand, the play order in the trick).
    return Runtime::Rect(0, 0, 0, 0);
}

// The view leaves the origin before it joins the destination, so the two lists do not claim it at
// once. The handler goes to the rotation alone, not to the slide or the shrink as well.
void TableCardChoreographer::MoveCard(SpadesCardFanController& origin, SpadesCardFanController& destination,
                                      CardController& cardController, float duration, Handler completionHandler,
                                      bool movingToTrickContainer) {
    origin.Remove(cardController);
    destination.AddCard(cardController, AppendRect(), duration);
    // Reparented with its world position kept, so the view does not jump as it changes parent.
    if (destination._isPlayerHand) cardController.GetTransform().SetParent(&destination.GetTransform(), true);
    // The card keeps its size for a quarter of the move and shrinks to nothing in the next
    // quarter. In a move of 1.5 s the shrink starts at 0.375 s and ends at 0.75 s, halfway
    // through.
    if (movingToTrickContainer) {
        auto& view = cardController.GetGameObject();
        Runtime::Tweens::MakeSequence()
            .AppendInterval(duration * 0.25)
            .Append(Runtime::Tweens::Scale(cardController.GetTransform(), 0.0f, duration * 0.25))
            .AppendCallback([] { DebugLog("completed shrink sequence", "MoveAllCards"); })
            .SetTarget(view);
    }
    cardController.AnimateToRotation(Runtime::Quaternion::Euler(destination.GetTransform().LocalEulerAngles()),
                                     duration, std::move(completionHandler));
}

// The views go in reverse, so index 0 is moved last and takes the handler. Four cards go in the
// order 3, 2, 1, 0, and the handler is passed on once rather than four times. An empty origin
// moves nothing and passes no handler on.
void TableCardChoreographer::MoveAllCards(SpadesCardFanController& origin, SpadesCardFanController& destination,
                                          float duration, bool flipMove, bool movingToTrickContainer,
                                          Handler completionHandler) {
    // A copy: each move takes its view out of the origin's list.
    const std::vector<CardRef> moving = origin.cards;
    // The test comes before the count goes down, so the unsigned index ends at 0 without being
    // used after it wraps.
    for (std::size_t i = moving.size(); i-- > 0;) {
        CardController* view = moving[i].Get();
        if (!view) continue;
        MoveCard(origin, destination, *view, duration, i == 0 ? completionHandler : Handler{}, movingToTrickContainer);
        if (flipMove) view->Flip(true, 0.25f);
    }
}

namespace {
// Who was dealt each card of the running table's deal: a scene load leaves no deal behind, and no
// player of an unloaded table kept alive.
struct DealtState {
    static constexpr std::string_view Name = "TableCardChoreographer.cardsDealtToPlayerMap";
    static constexpr StateLifetime Lifetime = StateLifetime::Scene;
    std::map<Card, std::shared_ptr<ISpadesPlayer>> map;
};
}  // namespace

// CardDealt writes one entry for each card and a later deal overwrites it; ResetDeal does not
// empty the map.
std::map<Card, std::shared_ptr<ISpadesPlayer>>& TableCardChoreographer::cardsDealtToPlayerMap() {
    return ProcessState::Of<DealtState>().map;
}

// A negative time counts as 0, so a timing set below zero means no wait.
Runtime::Task<> TableCardChoreographer::Wait(float seconds, Runtime::CancellationToken token) {
    auto wait = Runtime::Delay(std::chrono::duration<double>(std::max(seconds, 0.0f)), token);
    co_await wait;
}

// Run this before each deal. With a deck of 52, a count left at 52 becomes 53 on the next card,
// which would start the dealing animation at the first card and with the old hands still
// collected.
void TableCardChoreographer::ResetDeal() {
    _cardDealt = 0;
    for (auto& hand : playerHands) hand.clear();
}

// Called once for each card. Until the count is full it just books the card; the call for the last
// card then runs the whole dealing animation and ends with it, so awaiting that call means
// awaiting the deal.
Runtime::Task<> TableCardChoreographer::CardDealt(ContextPtr eventContext, Runtime::CancellationToken token) {
    if (!eventContext) co_return;
    std::shared_ptr<ISpadesPlayer> player;
    Card card;
    if (!eventContext->TryGetAs("player", player) || !player || !eventContext->TryGetAs("card", card)) co_return;
    const std::int32_t seat = player->seat();
    if (seat < 0 || seat >= SeatCount) {
        Runtime::PlatformLog::Error("TableCardChoreographer: a card was dealt to seat " + std::to_string(seat) +
                                    ", which the table does not have");
        co_return;
    }
    // Counted before the view is looked up, so a card without a view does not keep the deal from
    // completing.
    ++_cardDealt;
    cardsDealtToPlayerMap()[card] = player;
    const auto found = cardControllerByName.find(card.ToString());
    if (found != cardControllerByName.end() && found->second)
        playerHands[static_cast<std::size_t>(seat)].push_back(found->second);
    else
        Runtime::PlatformLog::Error("TableCardChoreographer: no card view for the dealt card " + card.ToString());
    // The statistic covers the cards of seat 0 and no other hand.
    if (seat == 0 && Deck::IsHighValue(card))
        if (auto statistics = GameSystems::TryGet<IStatistics>())
            statistics->Increment("playerHighValueCardNum", 1, eventContext);
    if (_cardDealt < _fullDeckCount) co_return;
    bool isReDeal = false;
    // An event that says nothing about a re-deal counts as a first deal.
    eventContext->TryGetAs("isReDeal", isReDeal);
    auto dealing = AnimateCardsDealing(isReDeal, token);
    co_await dealing;
}

// Works in three passes. The views first go from the pile to the fans without a pause, then they
// are shown card by card around the table, and at the end each fan is laid out again. The second
// pass can therefore wait between cards while the views already belong to their hands.
Runtime::Task<> TableCardChoreographer::AnimateCardsDealing(bool isReDeal, Runtime::CancellationToken token) {
    const float delay = cardDealtSeconds * timingMultiplier;
    // 52 cards at 4 seats make 13 rounds. The division drops a remainder, so the deck count has to
    // be a multiple of the seats for each card to be dealt.
    const std::size_t handSize = static_cast<std::size_t>(_fullDeckCount / SeatCount);
    // Sorted before the first pass, because the views are appended in this order and the player's
    // cards then appear already ranged by suit and rank.
    std::stable_sort(playerHands[0].begin(), playerHands[0].end(), [](const CardRef& a, const CardRef& b) {
        return a && b && SpadesPlayerCardSorter::CompareCardsSuitRank(*a, *b) < 0;
    });
    FanRef deckPile = deckCardController;
    for (std::size_t index = 0; index < handSize; ++index)
        for (std::int32_t seat = 0; seat < SeatCount; ++seat) {
            const auto& hand = playerHands[static_cast<std::size_t>(seat)];
            SpadesCardFanController* fan = handControllerBySeat[static_cast<std::size_t>(seat)].Get();
            // A hand that came up short, as after a missing view, gives null here and its turn is
            // passed over.
            CardController* view = index < hand.size() ? hand[index].Get() : nullptr;
            if (!fan || !view || !deckPile) continue;
            MoveCard(*deckPile, *fan, *view, 0, {}, false);
        }
    // The player's cards are turned up during the deal on a re-deal or when nilBidBlindBonus is 0.
    // Otherwise this animation leaves them as they lie.
    const bool faceUp = isReDeal || nilBidBlindBonus == 0;
    for (std::size_t index = 0; index < handSize; ++index)
        for (std::int32_t seat = 0; seat < SeatCount; ++seat) {
            const CardRef view = index < playerHands[static_cast<std::size_t>(seat)].size()
                                     ? playerHands[static_cast<std::size_t>(seat)][index]
                                     : CardRef();
            const FanRef fan = handControllerBySeat[static_cast<std::size_t>(seat)];
            if (!view || !fan) continue;
            fan->AddCard(RectObject(*view), false, true);
            if (fan->_isPlayerHand) {
                auto pause = Wait(delay, token);
                co_await pause;
                // The view can be gone after the pause, so it is tested again before it is
                // touched.
                if (!view) continue;
                if (faceUp && view->Card().CurrentState() != CardLibrary::CardState::FaceUp) view->Flip(true, 0.25f);
                view->SetSelectableVisualState(true);
            } else {
                view->SetSelectableVisualState(true);
                fan->ActivateNextChild();
                // The player's cards take the full pause each, while a card of another seat costs
                // a single frame, which keeps the deal short.
                auto frame = Runtime::NextFrame(token);
                co_await frame;
            }
        }
    for (std::int32_t seat = 0; seat < SeatCount; ++seat) {
        auto pause = Wait(delay, token);
        co_await pause;
        SpadesCardFanController* fan = handControllerBySeat[static_cast<std::size_t>(seat)].Get();
        if (!fan) continue;
        if (!fan->_isPlayerHand) {
            fan->ResetTempCards();
            // Copied before the list is cleared, as the loop below needs the same views to put
            // them back one by one.
            const std::vector<CardRef> held = fan->cards;
            fan->_cards.clear();
            for (const auto& view : held)
                if (view) fan->AddCard(RectObject(*view), true, true);
        }
        fan->SortAndRearrange();
    }
}

// Starts the slides of the hands together and ends when the last one has reported back. On the way
// in, hands already on screen are skipped; on the way out, each hand is emptied as it reports.
Runtime::Task<> TableCardChoreographer::TransitionHands(bool transitionIn) {
    auto* transitions = UIElementsTransitionManager::Instance();
    // Shared with the callbacks, since a slide may still report after this coroutine was cancelled
    // and its locals are gone.
    auto pending = std::make_shared<int>(0);
    for (const auto& fanRef : handControllerBySeat) {
        SpadesCardFanController* fan = fanRef.Get();
        if (!fan || (transitionIn && !fan->IsOffScreen())) continue;
        FanRef kept = fanRef;
        const auto finish = [kept, pending, transitionIn] {
            // Lowered before the hand is tested, or a hand that vanished while sliding would keep
            // the wait below from ending.
            --*pending;
            if (!kept) return;
            kept->SetOffScreen(!transitionIn);
            if (!transitionIn) kept->ClearCards();
        };
        ++*pending;
        // A hand without a slide of its own would never report back: it is reset where it lies.
        if (transitions && fan->GetGameObject().GetComponent<UITransitionBase>()) {
            transitions->TransitionUIElement(fan->GetTransform(), transitionIn, finish);
        } else if (transitions) {
            finish();
        } else {
            // Without the manager no hand could ever slide; the round must still go on.
            Runtime::PlatformLog::Error("TableCardChoreographer: no UI element transition manager; the hand '" +
                                        fan->GetGameObject().Name() + "' is reset without sliding");
            finish();
        }
    }
    // With no hand to move the count is still 0, and the condition holds from the start.
    auto allDone = Runtime::WaitUntil([pending] { return *pending <= 0; }, DestroyCancellationToken());
    co_await allDone;
}

// The order matters: sliding out empties the hands, so the views can be flipped and given to the
// holder before the empty hands come back in.
Runtime::Task<> TableCardChoreographer::ResetCards() {
    auto slideOut = TransitionHands(false);
    co_await slideOut;
    for (const auto& [name, view] : cardControllerByName) {
        if (!view) continue;
        if (view->Card().CurrentState() == CardLibrary::CardState::FaceUp) view->Flip(false, 0.25f);
        if (visualCardsHolder) view->SetParentTransform(*visualCardsHolder);
    }
    auto slideIn = TransitionHands(true);
    co_await slideIn;
}

// Starts the refresh and returns; the hands are not yet laid out when this call comes back.
void TableCardChoreographer::RefreshCards() { RefreshCardsAsync().Forget(); }

// The player's hand is just arranged anew. The other hands are cleared and filled again with their
// own views, the same steps that end the dealing.
Runtime::Task<> TableCardChoreographer::RefreshCardsAsync() {
    auto pause = Runtime::Delay(std::chrono::milliseconds(5));
    co_await pause;
    for (const auto& fanRef : handControllerBySeat) {
        SpadesCardFanController* fan = fanRef.Get();
        if (!fan) continue;
        if (fan->_isPlayerHand) {
            fan->ArrangeCards();
            continue;
        }
        fan->ResetTempCards();
        const std::vector<CardRef> held = fan->cards;
        fan->_cards.clear();
        for (const auto& view : held)
            if (view) fan->AddCard(RectObject(*view), true, true);
    }
}

// Null stands both for a seat the table does not have and for a seat without a hand, so callers
// need a single test.
SpadesCardFanController* TableCardChoreographer::GetPlayerHandController(std::int32_t seat) const {
    if (seat < 0 || seat >= SeatCount) return nullptr;
    return handControllerBySeat[static_cast<std::size_t>(seat)].Get();
}

// Follows the order of the hand's list and leaves out views that are gone. A seat without a hand
// gives an empty result.
std::vector<Card> TableCardChoreographer::GetPlayerHandCards(std::int32_t seat) const {
    std::vector<Card> cards;
    if (auto* fan = GetPlayerHandController(seat))
        for (const auto& view : fan->cards)
            if (view) cards.push_back(view->Card().ToCard());
    return cards;
}

// defaultScale changes along with the animation, so the trick's size is recorded as the card's own
// from here on. An area scale of 0.8 sets 0.8 on the three axes.
void TableCardChoreographer::GrowToTrickSize(const GameBoardArea& trickArea, CardController& cardController,
                                             float duration) {
    // Every card of a trick lies at the trick's size, whichever hand it came from.
    const float size = trickArea.cardScale;
    cardController.defaultScale = {size, size, size};
    cardController.AnimateToScale(cardController.defaultScale, duration);
}

// The shared first half of both ways into the trick: it moves the view from one list to the other,
// changes its parent and returns the slot to aim at. On null the view has already changed lists,
// but the callers stop and do not animate it.
Runtime::GameObject* TableCardChoreographer::HandToTrickArea(std::int32_t seat, SpadesCardFanController& origin,
                                                             GameBoardArea& trickArea, CardController& cardController,
                                                             float duration) {
    origin.Remove(cardController);
    trickArea.AddCardToTrickArea(cardController, AppendRect(), duration);
    // The callers aim at the slot's local position, so the card has to hang under the trick area
    // before its move starts.
    cardController.GetTransform().SetParent(&trickArea.GetTransform(), true);
    Runtime::GameObject* target =
        seat >= 0 && seat < SeatCount ? trickArea._playerCardPositions[static_cast<std::size_t>(seat)].Get() : nullptr;
    if (!target)
        Runtime::PlatformLog::Error("The trick area '" + trickArea.GetGameObject().Name() +
                                    "' has no card position for seat " + std::to_string(seat));
    return target;
}

// Size, position and turn run side by side over the same duration, and the handler goes with the
// turn. The call returns at once, without waiting for the card to arrive.
void TableCardChoreographer::MoveCardToTrickArea(std::int32_t seat, SpadesCardFanController& origin,
                                                 GameBoardArea& trickArea, CardController& cardController,
                                                 float duration, Handler completionHandler) {
    Runtime::GameObject* target = HandToTrickArea(seat, origin, trickArea, cardController, duration);
    if (!target) return;
    GrowToTrickSize(trickArea, cardController, duration);
    cardController.AnimateToPosition(target->GetTransform().LocalPosition(), duration);
    cardController.AnimateToRotation(target->GetTransform().LocalRotation(), duration, std::move(completionHandler));
}

// The form that can be awaited: it ends when the slide or the morph has ended, which tells
// CardPlayed when to go on.
Runtime::Task<> TableCardChoreographer::MoveCardToTrickAreaAnimation(std::int32_t seat, SpadesCardFanController& origin,
                                                                     GameBoardArea& trickArea,
                                                                     CardController& cardController, float duration,
                                                                     Handler /*completionHandler*/,
                                                                     std::string animationType) {
    Runtime::GameObject* target = HandToTrickArea(seat, origin, trickArea, cardController, duration);
    if (!target) co_return;
    const Runtime::Vector3 position = target->GetTransform().LocalPosition();
    if (animationType == "SuperSpades") {
        // The search takes in inactive objects, and the morph is one until it plays.
        auto* morph = cardController.GetGameObject().GetComponentInChildren<SuperSpadeAnimation>(true);
        // The morph moves, scales and lands the card itself, so the growth and the slide below are
        // passed over.
        if (morph) {
            auto morphing = morph->StartSuperSpade(position);
            co_await morphing;
            co_return;
        }
        Runtime::PlatformLog::Error("The card view '" + cardController.GetGameObject().Name() +
                                    "' has no Super Spade morph; it slides to the trick instead");
    }
    GrowToTrickSize(trickArea, cardController, 0.25f);
    auto sliding = cardController.AnimateToPositionNormal(position, duration);
    co_await sliding;
}

Runtime::Task<> TableCardChoreographer::CardPlayed(ContextPtr eventContext, Runtime::CancellationToken token) {
    if (!eventContext) co_return;
    std::shared_ptr<ISpadesPlayer> player;
    Card card;
    std::vector<Card> trick;
    if (!eventContext->TryGetAs("player", player) || !player || !eventContext->TryGetAs("card", card) ||
        !eventContext->TryGetAs("trick", trick))
        co_return;
    const std::int32_t seat = player->seat();
    if (seat < 0 || seat >= SeatCount) {
        Runtime::PlatformLog::Error("TableCardChoreographer: seat " + std::to_string(seat) +
                                    " played a card, but the table has no such seat");
        co_return;
    }
    // Goes out before the view is looked up, so listeners hear of the play even if the card then
    // cannot be moved.
    if (seat == 0) NotificationManager::Post(this, CardPlayerAnimationTriggerNotification, eventContext);
    bool isLead = false;
    if (eventContext->TryGetAs("isLead", isLead) && isLead)
        GameController::externalContext()->Set("topTrickCard", CardValue(card));

    const FanRef hand = handControllerBySeat[static_cast<std::size_t>(seat)];
    // Read once, so that the whole play works with one answer even if the store changes during the
    // waits.
    const std::optional<Card> replaced = superSpadesReplaceCard();
    Card shown = card;
    // The player's hand holds the view of the swapped-out card, so that view is the one to move.
    // This applies whatever card the event names, so a swap may be stored only for the play it
    // belongs to.
    if (hand && hand->_isPlayerHand && replaced) shown = *replaced;
    const auto found = cardControllerByName.find(shown.ToString());
    const Runtime::Ref<GameBoardArea> trickArea = trickCardController;
    if (found == cardControllerByName.end() || !found->second || !hand || !trickArea) {
        Runtime::PlatformLog::Error("TableCardChoreographer: the played card " + shown.ToString() +
                                    " has no view, hand or trick area to move through");
        co_return;
    }
    const CardRef view = found->second;
    view->PlayMoveSound();
    float delay = cardPlayedFinishedDelay;
    // Turned with a duration of 0, so the card shows its face from the start of the move.
    if (view->Card().CurrentState() == CardLibrary::CardState::FaceDown) view->Flip(true, 0);

    if (seat != 0) {
        // Not awaited: another seat's card is still travelling for cardPlayedDelay while the code
        // goes on to the announcements.
        MoveCardToTrickArea(seat, *hand, *trickArea, *view, cardPlayedDelay, {});
    } else {
        std::string animationType = "Normal";
        if (replaced) {
            animationType = "SuperSpades";
            view->SetSelectableVisualState(true);
        }
        auto moving = MoveCardToTrickAreaAnimation(0, *hand, *trickArea, *view, cardPlayedDelay, {}, animationType);
        co_await moving;
    }
    // The trick area or the card may have gone with the scene while the card moved.
    if (!trickArea) co_return;
    CardController* top = trickArea->GetTopCard(replaced);
    // A spade is announced when it becomes the top card. _topCard remembers the last one
    // announced, so the same view still on top after the next play stays silent.
    if (top && top->Card().GetSuit() == Suit::Spade && top != _topCard.Get()) {
        _topCard = CardRef(*top);
        IAnnouncementManager::Instance()
            ->PlayAnnouncement(TableIds::Announcements::HighSpades, 0, seat, AnnouncementStyle::DelayNoSkip, nullptr)
            .Forget();
    }
    if (hand) hand->SpaceCards();
    bool spadesBroken = false;
    if (eventContext->TryGetAs("spadesBroken", spadesBroken) && spadesBroken) {
        auto pause = Wait(delay, token);
        co_await pause;
        AnnouncementStyle style = AnnouncementStyle::DelayNoSkip;
        if (auto remote = GameSystems::TryGet<RemoteConfigService>(); remote && remote->IsReady())
            style = remote->GetVariable("experiences.spadesbroken", AnnouncementStyle::DelayNoSkip);
        auto announcing =
            IAnnouncementManager::Instance()->PlayAnnouncement(TableIds::Announcements::SpadesBroken, 0, -1, style, nullptr);
        co_await announcing;
        delay = 0;
    }
    auto pause = Wait(delay, token);
    co_await pause;
    if (trickArea) trickArea->TrickCardHighlighting(replaced);
    auto after = Wait(delay * 0.2f, token);
    co_await after;
}

// Raises the total and the round's count together, so one trick cannot reach just one of them.
// Without a shared store nothing is counted.
void TableCardChoreographer::RaiseBags(const char* totalKey, const char* roundKey) {
    if (!Runtime::KeyValueStore::HasShared()) return;
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(totalKey, store.GetInt(totalKey) + 1);
    store.SetInt(roundKey, store.GetInt(roundKey) + 1);
}

// Gathers the trick, sends it to the winner's pile, scores it and then returns the cards to the
// deck. An event that lacks any of the four values read below ends the call before a card moves.
Runtime::Task<> TableCardChoreographer::TrickWon(ContextPtr eventContext, Runtime::CancellationToken token) {
    if (!eventContext) co_return;
    DebugLog("CoreGameEvent: TrickWon " + JsonExtensions::ToJsonPretty(*eventContext), LogCategory);
    std::shared_ptr<ISpadesPlayer> player;
    Card card;
    std::int32_t tricksWonTotal = 0, bid = 0;
    if (!eventContext->TryGetAs("player", player) || !player || !eventContext->TryGetAs("card", card) ||
        !eventContext->TryGetAs("tricksWonTotal", tricksWonTotal) || !eventContext->TryGetAs("bid", bid))
        co_return;
    const std::int32_t seat = player->seat();
    if (seat < 0 || seat >= SeatCount) co_return;
    const Runtime::Ref<GameBoardArea> trickArea = trickCardController;
    const FanRef pile = tricksWonControllerBySeat[static_cast<std::size_t>(seat)];
    const FanRef deckPile = deckCardController;

    auto beforeStack = Wait(beforeCardStackDelay, token);
    co_await beforeStack;
    // Each step below goes on only while the places it moves between still exist.
    if (!trickArea) co_return;
    auto gathering = trickArea->TrickCompleteAnimation(trickWinCollection);
    co_await gathering;
    if (!trickArea || !pile) co_return;
    // The trick area is passed as a fan, so the same routine serves it. No handler is given, as
    // the wait below times the next step.
    MoveAllCards(*trickArea, *pile, trickWinMove, false, true, {});
    // For a move of 1.5 s this is about 0.43 s, so the scoring starts while the move is still
    // running.
    auto flight = Wait(trickWinMove / 3.5f, token);
    co_await flight;

    // A callback set here takes over the scoring as a whole: the sound, the bags and the
    // scoreboard notification of the other branch are then skipped.
    if (trickScored) {
        auto scoring = trickScored(eventContext, token);
        co_await scoring;
    } else {
        std::int32_t teamTricks = 0, teamBid = 0;
        // The three entries must be there together; without them the cards still move on, but
        // nothing is scored.
        const bool scored = eventContext->TryGetAs("teamTricks", teamTricks) &&
                            eventContext->TryGetAs("teamBid", teamBid) && eventContext->Contains("config");
        if (scored) {
            PlayTrickWonSound();
            // This runs once per trick, so each trick above the team's bid adds one bag. At a bid
            // of 4 the fourth trick adds none, and the fifth and sixth add one each.
            if (teamTricks > teamBid) RaiseTeamBags(player->team() == 0 ? 0 : 1);
            if (player->team() == 0) NotificationManager::Post(this, CardsMovedToScoreboardNotification, eventContext);
        }
    }
    DebugLog("Seat " + std::to_string(seat) + " won the trick with a " + card.ToString() +
                 "! Total Tricks Won for them: " + std::to_string(tricksWonTotal),
             LogCategory);

    if (!pile || !deckPile) co_return;
    // Taken before the move empties the pile, as the search for the swapped card below still needs
    // these views.
    preMovedTrickCardControllers = pile->cards;
    // The notification goes out once for the pile and not once per card, because MoveAllCards
    // gives the handler to a single view.
    MoveAllCards(*pile, *deckPile, 0, true, false,
                 [](CardController&) { NotificationManager::Post(TrickWinAnimationsCompletedNotification); });
    auto settle = Wait(0.001f, token);
    co_await settle;
    // The swap ends when its card turns up among this trick's views; until then it stays stored
    // for a later trick. Resetting the morph takes the Super Spade's look off the view before the
    // card is used again.
    if (const std::optional<Card> replaced = superSpadesReplaceCard()) {
        for (const auto& view : preMovedTrickCardControllers) {
            if (!view || !view->Card().IsSame(*replaced)) continue;
            if (auto* morph = view->GetGameObject().GetComponentInChildren<SuperSpadeAnimation>(true))
                morph->ResetAnim();
            SetSuperSpadesReplaceCard(std::nullopt);
            break;
        }
    }
    // Comes last, when the cards have been sent to the deck and a finished swap is cleared, so it
    // does not run in the middle of a trick's moves.
    if (saveForRecovery) saveForRecovery();
}

void TableCardChoreographer::PlayTrickWonSound() {
    if (auto* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.trickWon, false);
}

// Team 0 counts as blue and any other number as red.
void TableCardChoreographer::RaiseTeamBags(std::int32_t team) {
    if (team == 0)
        RaiseBags("blueTeamTotalBags", "blueTeamRoundBags");
    else
        RaiseBags("redTeamTotalBags", "redTeamRoundBags");
}

// Brings the cards of the hands and of the trick back to the deck, the hands over 0.25 s and the
// trick with a duration of 0. The won piles are not touched.
void TableCardChoreographer::CollectCards() {
    SpadesCardFanController* deck = deckCardController.Get();
    if (!deck) return;
    for (const FanRef& hand : handControllerBySeat) {
        if (!hand || hand->cards.empty()) continue;
        // The first card speaks for the whole hand, as MoveAllCards takes a single flip flag for
        // the move.
        const bool faceUp = hand->cards.front() &&
                            hand->cards.front()->Card().CurrentState() != CardLibrary::CardState::FaceDown;
        MoveAllCards(*hand, *deck, 0.25f, faceUp, false, {});
    }
    if (GameBoardArea* trick = trickCardController.Get(); trick && !trick->cards.empty())
        MoveAllCards(*trick, *deck, 0, true, false, {});
}

// Moves one view per frame, so 53 views take 53 frames. The views are copied first, since the map
// may change during the waits, and the holder is tested at each step because it can go with the
// scene.
Runtime::Task<> TableCardChoreographer::ReparentCardsToHolder(Runtime::CancellationToken token) {
    std::vector<CardRef> views;
    views.reserve(cardControllerByName.size());
    for (const auto& [name, view] : cardControllerByName) views.push_back(view);
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if (!visualCardsHolder) co_return;
        if (*view) RectObject(**view).GetTransform().SetParent(&visualCardsHolder->GetTransform(), true);
        auto frame = Runtime::NextFrame(token);
        co_await frame;
    }
}

// Takes the first card of each hand, so the result is complete just when no hand holds more than
// one card. Empty hands are left out, which is why each entry carries its seat: with seats 1 and 3
// still holding a card there are two entries, for 1 and 3.
std::vector<std::pair<std::int32_t, Card>> TableCardChoreographer::GetCardsLeftToPlayLastTrick() const {
    std::vector<std::pair<std::int32_t, Card>> left;
    for (std::int32_t seat = 0; seat < SeatCount; ++seat) {
        const SpadesCardFanController* fan = handControllerBySeat[static_cast<std::size_t>(seat)].Get();
        if (!fan || fan->cards.empty() || !fan->cards.front()) continue;
        left.emplace_back(seat, fan->cards.front()->Card().ToCard());
    }
    return left;
}

}  // namespace Tarnwick::Spades
