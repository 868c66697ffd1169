#pragma once

#include <functional>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/math/Rect.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/cards/CardController.h"
#include "table/cards/DropLocation.h"
#include "table/hand/CardAlignment.h"

namespace Tarnwick::Spades {

// A plain row of card views laid out in equal cells inside the row's rectangle: left, centred, right
// or in a vertical column. The cells are in the row's parent's coordinates, so the views it lays out
// hang under a parent that shares those coordinates. The row orders its views but does not own them:
// `Remove` hands a view on, only `Clear` destroys views.
class CardFanController : public Runtime::Component {
public:
    using CardRef = Runtime::Ref<CardController>;

    CardAlignment alignment = CardAlignment::Left;
    float spacing = 40;
    float cardScale = 1;
    bool adjustInBounds = false;
    std::vector<CardRef> cards;
    std::vector<Runtime::Rect> cardLayout;
    Runtime::Vector3 lastPosition{};

    Runtime::RectTransform& rectTransform() const { return GetTransform(); }

    // Recomputes the cells for `count` positions (-1: the number of cards); only a change of that
    // number changes them.
    void UpdateLayout(int count);
    void Add(CardController& cc, int index);
    void Remove(CardController& cc);
    CardController* RemoveLastCard();
    CardController* RemoveFirstCard();
    void Clear();
    bool Contains(const CardController& cc) const;
    CardController* ControllerForCard(const CardLibrary::PlayingCard& card) const;
    Runtime::Vector3 PositionForCardAtIndex(int index) const;
    Runtime::Vector2 CenterForCard(int index) const;

    void RearrangeCards() { RearrangeCards(0.0f, false); }
    void RearrangeCards(bool skipDraggingCards) { RearrangeCards(0.0f, skipDraggingCards); }
    void RearrangeCards(float duration) { RearrangeCards(duration, false); }
    void RearrangeCards(float duration, bool skipDraggingCards);
    void RearrangeCardsForDrag(int emptyIndex);

    void InsertInPlace(CardController& cc, int index, float duration);
    void AddInPlace(CardController& cc, float duration);
    void AddCard(CardController& cc, const Runtime::Rect& cardRect, float duration);
    int GetPositionIndexForRect(const Runtime::Rect& cardRect) const;

    void OnCardDrag(CardController& cc, const Runtime::Rect& cardRect, bool canDrop);
    void OnCardDragEnded(CardController& cc, const Runtime::Rect& cardRect);

    std::vector<Runtime::Vector3> cardPositions() const;
    std::vector<Runtime::Vector3> cardScales() const;

    void Sort();
    void SortAndRearrange();
    // Suit first (the suits' numeric order), then rank with the ace above the king.
    static int CompareCardsSuitRank(const CardController& a, const CardController& b);

protected:
    void Update() override;

private:
    int IndexOf(const CardController& cc) const;
    void AnimateToCell(CardController& view, Runtime::Vector3 centre, float duration);
};

// A hand row that can present its cards with a zoom from the row's centre.
class HandController : public CardFanController {
public:
    float zoomPresentDuration = 0.5f;

    void SetCardTransformParametres();
    Runtime::Task<> AddCardsWithZoomAnimation(std::function<void()> completionHandler = {});
};

// A row that is also a drop target which can light up.
class CardPlayController : public CardFanController {
public:
    Runtime::Ref<DropLocation> dropLocation;

    void ShowDropHilight(bool show);

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
