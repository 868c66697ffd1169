#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/cards/Card.h"
#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/math/Rect.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class CardController;
class GameBoardArea;
class IDeck;
class ISpadesPlayer;
class SpadesCardFanController;

// The card side of the game table: one view per card, made once, and every move of those views
// between the deck pile, the four hands, the trick and the four won-trick piles as the board deals,
// plays and wins tricks. The game controller hands it the board's events and awaits each routine, so
// the board goes on only when the cards have landed.
class TableCardChoreographer : public Runtime::Component {
public:
    using CardRef = Runtime::Ref<CardController>;
    using FanRef = Runtime::Ref<SpadesCardFanController>;
    using Handler = std::function<void(CardController&)>;

    static constexpr std::int32_t SeatCount = 4;
    static constexpr const char* SuperSpadesReplaceCardKey = "superSpadesReplaceCard";
    static constexpr const char* SetSpadesGameSpeedNotification = "SetSpadesGameSpeed";
    static constexpr const char* SuperSpadeVisualSwapNotification = "SuperSpadeVisualSwap";
    static constexpr const char* CardPlayerAnimationTriggerNotification = "CardPlayerAnimationTrigger";
    static constexpr const char* CardsMovedToScoreboardNotification = "CardsMovedToScoreboard";
    static constexpr const char* TrickWinAnimationsCompletedNotification = "TrickWinAnimationsCompleted";
    static constexpr const char* LogCategory = "GameController";

    // The places, set by the table scene.
    FanRef deckCardController;
    std::array<FanRef, SeatCount> handControllerBySeat;
    Runtime::Ref<GameBoardArea> trickCardController;
    std::array<FanRef, SeatCount> tricksWonControllerBySeat;
    Runtime::Ref<Runtime::GameObject> visualCardsHolder;
    std::shared_ptr<const Runtime::Sprite> cardBackSprite;

    // Filled once by PrepareVisualCards, keyed by Card::ToString: the only way from a card to its view.
    std::map<std::string, CardRef, std::less<>> cardControllerByName;
    // The views dealt to each seat this round, in deal order.
    std::array<std::vector<CardRef>, SeatCount> playerHands;
    std::int32_t _fullDeckCount = 52;

    // Seconds; InitCardAnimationSpeeds replaces the last five with the remote values.
    float cardDealtSeconds = 0.1f;
    float timingMultiplier = 1.0f;
    float cardPlayedDelay = 0.6f;
    float cardPlayedFinishedDelay = 0.4f;
    float trickWinCollection = 0.25f;
    float trickWinMove = 1.5f;
    float beforeCardStackDelay = 0.6f;
    // The rules' blind-nil bonus: while it is above 0 a first deal leaves the human's cards face down.
    std::int32_t nilBidBlindBonus = 0;
    // Called at the end of every trick, so that a crash loses at most the trick being played.
    std::function<void()> saveForRecovery;
    // The score panels' half of a won trick (a broken nil, bags, the bid met), awaited once the trick
    // has reached its pile; without it the trick only raises the bags and tells the scoreboard.
    std::function<Runtime::Task<>(ContextPtr, Runtime::CancellationToken)> trickScored;

    void InitCardAnimationSpeeds();
    void OnSetSpadesGameSpeed(const NotificationPtr& notification);
    void OnPlayerCardSortStyleChange(const NotificationPtr& notification);
    void OnSuperSpadeVisualSwap(const NotificationPtr& notification);

    // Consumes 52 deals of `deck`; the 53rd view is the Super Spade's, never dealt.
    Runtime::Task<> PrepareVisualCards(IDeck& deck);
    // Throws std::out_of_range for a card without a view.
    CardController& GetCardController(const Card& card) const;
    // The fan's rectangle in this component's space.
    Runtime::Rect ToRect(const SpadesCardFanController& fan) const;
    void MoveCard(SpadesCardFanController& origin, SpadesCardFanController& destination, CardController& cardController,
                  float duration, Handler completionHandler, bool movingToTrickContainer);
    // The handler, if any, runs once: for the origin's first view, which moves last.
    void MoveAllCards(SpadesCardFanController& origin, SpadesCardFanController& destination, float duration,
                      bool flipMove, bool movingToTrickContainer, Handler completionHandler);

    Runtime::Task<> CardDealt(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> AnimateCardsDealing(bool isReDeal, Runtime::CancellationToken token);
    Runtime::Task<> ResetCards();
    // Returns at once; the hands are laid out a moment later.
    void RefreshCards();

    SpadesCardFanController* GetPlayerHandController(std::int32_t seat) const;
    std::vector<Card> GetPlayerHandCards(std::int32_t seat) const;
    GameBoardArea* GetGameBoardArea() const { return trickCardController.Get(); }
    std::int32_t CardsDealt() const { return _cardDealt; }
    // Round start empties the round's deal.
    void ResetDeal();

    void MoveCardToTrickArea(std::int32_t seat, SpadesCardFanController& origin, GameBoardArea& trickArea,
                             CardController& cardController, float duration, Handler completionHandler);
    // "SuperSpades" morphs the card on its way; any other name slides it there.
    Runtime::Task<> MoveCardToTrickAreaAnimation(std::int32_t seat, SpadesCardFanController& origin,
                                                 GameBoardArea& trickArea, CardController& cardController,
                                                 float duration, Handler completionHandler, std::string animationType);
    Runtime::Task<> CardPlayed(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> TrickWon(ContextPtr eventContext, Runtime::CancellationToken token);
    std::vector<std::pair<std::int32_t, Card>> GetCardsLeftToPlayLastTrick() const;

    // The card whose view stands for the Super Spade, kept in the key-value store across restarts.
    static std::optional<Card> superSpadesReplaceCard();
    static void SetSuperSpadesReplaceCard(const std::optional<Card>& card);

    // Who each card of the round went to, across every table of the run.
    static std::map<Card, std::shared_ptr<ISpadesPlayer>>& cardsDealtToPlayerMap();

    CardController* TopCard() const { return _topCard.Get(); }
    void ClearTopCard() { _topCard.Reset(); }
    // Round over: every hand still holding cards gives them back to the deck pile (a quarter second,
    // turned face down when they show their faces), then the trick area at once.
    void CollectCards();
    // Every view back under the card holder, one per frame, newest first.
    Runtime::Task<> ReparentCardsToHolder(Runtime::CancellationToken token);
    void PlayTrickWonSound();
    // One more bag for the team, in the game's and the round's count.
    void RaiseTeamBags(std::int32_t team);
    const std::vector<CardRef>& PreMovedTrickCardControllers() const { return preMovedTrickCardControllers; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Takes the card out of its fan into the trick area; its seat's place there, or none (logged).
    Runtime::GameObject* HandToTrickArea(std::int32_t seat, SpadesCardFanController& origin, GameBoardArea& trickArea,
                                         CardController& cardController, float duration);
    Runtime::Task<> RefreshCardsAsync();
    static void GrowToTrickSize(const GameBoardArea& trickArea, CardController& cardController, float duration);
    static Runtime::Rect AppendRect();
    Runtime::Task<> Wait(float seconds, Runtime::CancellationToken token);
    Runtime::Task<> TransitionHands(bool transitionIn);
    void RaiseBags(const char* totalKey, const char* roundKey);

    std::int32_t _cardDealt = 0;
    CardRef _topCard;
    std::vector<CardRef> preMovedTrickCardControllers;
    bool _observing = false;
};

}  // namespace Tarnwick::Spades
