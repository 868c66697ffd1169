#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/math/Rect.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/hand/CardAlignment.h"

namespace Tarnwick::Spades {

class CardController;

// A place where cards lie on the table (the deck, a hand, a pile of won tricks, the trick): the card
// views it holds, in order, and where each of them lies. The human's hand alone spreads its cards on a
// shallow arc and, while the human chooses, spaces the playable cards further apart.
class SpadesCardFanController : public Runtime::Component {
public:
    using CardRef = Runtime::Ref<CardController>;
    using RectRef = Runtime::Ref<Runtime::GameObject>;

    static constexpr float RespacingDuration = 0.25f;
    static constexpr std::size_t MinimumCardsToRespace = 9;

    CardAlignment alignment = CardAlignment::Center;
    float spacing = 40;
    float cardScale = 1;
    bool adjustInBounds = false;
    std::vector<CardRef> cards;
    std::vector<CardRef> legalCards;
    std::vector<RectRef> _cards;
    std::vector<Runtime::Rect> cardLayout;
    float _minPositionStep = 50;
    float _maxPositionStep = 130;
    float _rightEdgeBuffer = 50;
    bool _isPlayerHand = false;
    float _heightStep = 0;
    float legalSpacing = 2;
    float illegalSpacing = 1;
    float _maxAngle = 2.5f;
    float _lerpTime = 0.35f;
    float _baseHeightStep = 0;
    std::vector<RectRef> _tempCards;
    float _maxNumberOfCards = 13;

    bool IsOffScreen() const { return _isOffScreen; }
    void SetOffScreen(bool value) { _isOffScreen = value; }

    // `cardRect` is in the fan's own space, where its cards lie; see RectOf.
    void AddCard(CardController& cc, const Runtime::Rect& cardRect, float duration);
    void AddCards(const std::vector<CardController*>& ccs, const Runtime::Rect& cardRect, float duration);
    void AddCardToTrickArea(CardController& cc, const Runtime::Rect& cardRect, float duration);
    void Remove(CardController& cc);
    void ClearCards();
    void RearrangeCards(float duration = 0, bool skipDraggingCards = false);
    Runtime::Vector3 PositionForCardAtIndex(std::size_t index) const;
    void SortAndRearrange();
    void SortAndRearrangeWithoutForcingVisualState();
    void SpaceCards();
    void PopulateCardsTransforms();
    void AddCard(Runtime::GameObject& card, bool setParent, bool arrangeCards);
    // Whether the card rectangle is one of those the fan lays out.
    bool Holds(const Runtime::GameObject& card) const;
    void RemoveCard(Runtime::GameObject& card);
    void ArrangeCards();
    Runtime::Task<> ArrangeCardsIfNeeded();
    Runtime::Task<> AdjustCardSpacing();
    void ActivateNextChild();
    void ResetTempCards();

    // The card's rectangle in the fan's space, to choose its slot by.
    Runtime::Rect RectOf(const CardController& cc) const;
    bool IsPlayable(const Runtime::GameObject& cardRect) const;
    bool IsArranging() const { return _arrangeCardsCts != nullptr; }
    // The slots for `count` cards (-1: as many as the fan holds).
    void UpdateLayout(int count = -1);
    int GetPositionIndexForRect(const Runtime::Rect& cardRect) const;

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    struct Move {
        CardRef card;
        Runtime::Vector3 from;
        Runtime::Vector3 to;
        float fromAngle = 0;
        float toAngle = 0;
    };

    void InsertAt(CardController& cc, int index);
    void Sort(bool forceVisualState);
    Runtime::CancellationToken RenewArrangement();
    void EndArrangement(std::uint64_t generation);
    Runtime::Task<> MoveCards(std::vector<Move> moves, float time, Runtime::CancellationToken token);
    static Move MoveOf(CardController& card, Runtime::Vector3 target, float angle);

    bool _isOffScreen = false;
    std::unique_ptr<Runtime::CancellationTokenSource> _arrangeCardsCts;
    std::unique_ptr<Runtime::CancellationTokenSource> _combinedCts;
    std::uint64_t _arrangementGeneration = 0;
    std::size_t _currentIndex = 0;
};

}  // namespace Tarnwick::Spades
