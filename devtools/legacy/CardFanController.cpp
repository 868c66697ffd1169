/*
 * Lays a row of card views out in cells and keeps it in order as cards are added, removed, dragged
 * and sorted. Two lists work together: cards holds weak references in row order, and cardLayout
 * holds one rectangle per place, in the space of the row's parent. UpdateLayout makes the cells,
 * and the rearranging methods then move the views to the cell centres, at once or animated.
 * Changing cards alone moves nothing, so a caller of Add or Remove has to rearrange afterwards.
 * The hand adds a zoom-in of its cards, and the play area passes highlighting to its drop
 * location.
 */
#include "devtools/legacy/CardFanController.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "ui/extensions/GeometryExtensions.h"

namespace Tarnwick::Spades {

namespace {

// Compared with squared distances, so it stands for a distance of 0.00001 units.
constexpr float InPlaceEpsilon = 1e-10f;

float SquaredXY(Runtime::Vector3 a, Runtime::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Rank 1 counts as 14, which puts it above the other ranks when sorting.
std::int32_t RankAceHigh(std::int32_t rank) { return rank == 1 ? 14 : rank; }

}  // namespace

// A negative count means the number of entries in cards. The cells are kept while the count is
// unchanged, so a new spacing or alignment shows only once the count differs.
void CardFanController::UpdateLayout(int count) {
    if (count < 0) count = static_cast<int>(cards.size());
    if (static_cast<std::size_t>(count) == cardLayout.size()) return;
    const auto* parent = GetTransform().Parent();
    // Points, not directions: the cells and the views' local positions share the parent's origin.
    const Runtime::Rect r =
        parent ? GeometryExtensions::RectInLocalPoints(GetTransform(), *parent) : GetTransform().GetRect();
    const float xMin = r.x, yMin = r.y, xMax = r.XMax(), yMax = r.YMax();
    float h = alignment == CardAlignment::CenterVertical ? 0.0f : spacing;
    const float v = alignment == CardAlignment::CenterVertical ? spacing : 0.0f;
    // Narrows the step so that the cells fit the width: with spacing 120 and width 600, 8 cards
    // get 75 each, while 4 cards keep 120, as 150 would be available. The count check avoids a
    // division by zero.
    if (adjustInBounds && count > 0) h = std::min(spacing, r.width / static_cast<float>(count));
    float x0 = xMin, y0 = yMin;
    const auto n = static_cast<float>(count);
    // Sets where the first cell starts. For x from 0 to 600, a step of 120 and 3 cards, Right
    // starts at 240, Center at 120 and Left at 0.
    switch (alignment) {
        case CardAlignment::Right:
            x0 = xMax - h * n;
            break;
        case CardAlignment::Center:
            x0 = (xMin + xMax) / 2 - h * n / 2;
            break;
        case CardAlignment::CenterVertical:
            y0 = (yMin + yMax) / 2 - v * n / 2;
            break;
        case CardAlignment::Left:
            break;
    }
    cardLayout.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float x = x0 + static_cast<float>(i) * h, y = y0 + static_cast<float>(i) * v;
        // A vertical row's cells are one step high and reach to the right edge; the others are one
        // step wide and reach to the top of the rectangle. Cards sit at the cell centres, so these
        // extents decide the cross position too.
        if (alignment == CardAlignment::CenterVertical)
            cardLayout[static_cast<std::size_t>(i)] = Runtime::Rect(x, y, xMax - x, v);
        else
            cardLayout[static_cast<std::size_t>(i)] = Runtime::Rect(x, y, h, yMax - y);
    }
}

// An index that is negative or past the last card appends. Only the list and the card's scale
// change here, and a card already in the row is not looked for.
void CardFanController::Add(CardController& cc, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cards.size())
        cards.emplace_back(cc);
    else
        cards.insert(cards.begin() + index, CardRef(cc));
    cc.SetScale(cardScale);
}

// Takes the card out of the list without destroying it. Its animations are stopped even if it was
// not in this row.
void CardFanController::Remove(CardController& cc) {
    cc.ClearAnimations();
    const auto at = IndexOf(cc);
    if (at >= 0) cards.erase(cards.begin() + at);
}

CardController* CardFanController::RemoveLastCard() {
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        if (CardController* view = it->Get()) {
            // Remove erases from cards and so invalidates the iterator, which is why the method
            // returns straight after. References to destroyed views are passed over, and null
            // means that no live card was left.
            Remove(*view);
            return view;
        }
    return nullptr;
}

CardController* CardFanController::RemoveFirstCard() {
    for (auto& ref : cards)
        if (CardController* view = ref.Get()) {
            Remove(*view);
            return view;
        }
    return nullptr;
}

// Unlike Remove, this destroys the views as well as dropping them from the list.
void CardFanController::Clear() {
    for (auto& ref : cards)
        if (CardController* view = ref.Get()) view->Destroy();
    cards.clear();
}

bool CardFanController::Contains(const CardController& cc) const { return IndexOf(cc) >= 0; }

// Compares by object, not by card value. The index counts entries whose view is gone, so it can
// differ from the cell number used by RearrangeCards.
int CardFanController::IndexOf(const CardController& cc) const {
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].Get() == &cc) return static_cast<int>(i);
    return -1;
}

CardController* CardFanController::ControllerForCard(const CardLibrary::PlayingCard& card) const {
    for (const auto& ref : cards)
        if (CardController* view = ref.Get(); view && view->Card().Equals(&card)) return view;
    return nullptr;
}

// The centre of a cell, whether or not a card is there: a cell at (120, 0) of size 120 by 200
// gives (180, 100). An index without a cell gives the origin.
Runtime::Vector3 CardFanController::PositionForCardAtIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cardLayout.size()) return {};
    const Runtime::Rect& cell = cardLayout[static_cast<std::size_t>(index)];
    return {cell.x + cell.width / 2, cell.y + cell.height / 2, 0};
}

// Where the card is now, which during an animation differs from its cell's centre. A bad index or
// a destroyed view gives the origin.
Runtime::Vector2 CardFanController::CenterForCard(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cards.size() || !cards[static_cast<std::size_t>(index)])
        return {};
    const auto local = cards[static_cast<std::size_t>(index)]->GetTransform().LocalPosition();
    return {local.x, local.y};
}

void CardFanController::AnimateToCell(CardController& view, Runtime::Vector3 centre, float duration) {
    const Runtime::Quaternion rotation = GetTransform().LocalRotation();
    view.AnimateToRotation(rotation, duration);
    view.AnimateToPosition(centre, duration);
    const float scale = cardScale;
    // The callback may run after the row is gone or the card has moved to another one, so it holds
    // a weak reference and sets the scale only if this row still has the card.
    const Runtime::Ref<CardFanController> row(*this);
    view.AnimateToScale({scale, scale, scale}, duration, [row, scale](CardController& card) {
        if (row && row->Contains(card)) card.SetScale(scale);
    });
}

void CardFanController::RearrangeCards(float duration, bool skipDraggingCards) {
    // Cells are handed out by place in this list, not in cards, so skipped views leave no gap.
    std::vector<CardController*> walked;
    for (auto& ref : cards) {
        CardController* view = ref.Get();
        if (!view || (skipDraggingCards && view->isDragging())) continue;
        walked.push_back(view);
    }
    UpdateLayout(static_cast<int>(walked.size()));
    // One card out of place is enough to move the whole row. Only x and y are compared: with the
    // positions right, a differing scale or rotation is left as it is.
    bool allInPlace = true;
    for (std::size_t k = 0; k < walked.size(); ++k)
        if (SquaredXY(walked[k]->GetTransform().LocalPosition(), PositionForCardAtIndex(static_cast<int>(k))) >=
            InPlaceEpsilon) {
            allInPlace = false;
            break;
        }
    if (allInPlace) return;
    for (std::size_t k = 0; k < walked.size(); ++k) {
        CardController& view = *walked[k];
        const Runtime::Vector3 centre = PositionForCardAtIndex(static_cast<int>(k));
        // Stops earlier animations first, as they would go on pulling the card towards its old
        // target.
        view.ClearAnimations();
        if (duration <= 0) {
            view.GetTransform().SetLocalPosition(centre);
            view.SetScale(cardScale);
            view.GetTransform().SetLocalRotation(GetTransform().LocalRotation());
        } else {
            AnimateToCell(view, centre, duration);
        }
    }
}

void CardFanController::RearrangeCardsForDrag(int emptyIndex) {
    int dragged = 0;
    for (auto& ref : cards)
        if (ref && ref->isDragging()) ++dragged;
    // One cell per card not being dragged, plus one for the gap. With 5 cards, one of them
    // dragged, and a gap at 2, there are 5 cells and the others take 0, 1, 3 and 4; with -1 they
    // take 0 to 3.
    UpdateLayout(static_cast<int>(cards.size()) - dragged + (emptyIndex != -1 ? 1 : 0));
    int cell = 0;
    for (auto& ref : cards) {
        if (cell == emptyIndex) ++cell;
        CardController* view = ref.Get();
        if (!view || view->isDragging()) continue;
        view->GetTransform().SetLocalPosition(PositionForCardAtIndex(cell));
        view->SetScale(cardScale);
        ++cell;
    }
}

void CardFanController::InsertInPlace(CardController& cc, int index, float duration) {
    Add(cc, index);
    UpdateLayout(-1);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardController* view = cards[i].Get();
        if (!view) continue;
        cc.BringToFront();
        AnimateToCell(*view, PositionForCardAtIndex(static_cast<int>(i)), duration);
    }
}

void CardFanController::AddInPlace(CardController& cc, float duration) { InsertInPlace(cc, -1, duration); }

void CardFanController::AddCard(CardController& cc, const Runtime::Rect& cardRect, float duration) {
    // The cells are made for one card more before the place is chosen, so the index refers to the
    // row as it will be with the new card. An index of -1 makes Add append.
    UpdateLayout(static_cast<int>(cards.size()) + 1);
    Add(cc, GetPositionIndexForRect(cardRect));
    RearrangeCards(duration, false);
}

// Works on the current cells, so callers bring them up to date first. The strict comparison gives
// a tie to the lower index, and -1 comes back when there are no cells or no area is above zero.
int CardFanController::GetPositionIndexForRect(const Runtime::Rect& cardRect) const {
    int best = -1;
    float bestArea = 0;
    for (std::size_t i = 0; i < cardLayout.size(); ++i) {
        const float area = ::GeometryExtensions::Area(::GeometryExtensions::Union(cardLayout[i], cardRect));
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void CardFanController::OnCardDrag(CardController& cc, const Runtime::Rect& cardRect, bool canDrop) {
    const bool holds = Contains(cc);
    if (holds && canDrop) {
        RearrangeCardsForDrag(GetPositionIndexForRect(cardRect));
    } else if (!holds && canDrop) {
        // The dragged card is not in cards yet, so a cell is added for it before the place is
        // looked up; a row of 4 offers 5 places.
        UpdateLayout(static_cast<int>(cards.size()) + 1);
        RearrangeCardsForDrag(GetPositionIndexForRect(cardRect));
    } else {
        // The card cannot be dropped here, so the others close the gap without animation.
        RearrangeCards(0.0f, true);
    }
}

void CardFanController::OnCardDragEnded(CardController& cc, const Runtime::Rect& cardRect) {
    const int current = IndexOf(cc);
    if (current < 0) return;
    const int index = GetPositionIndexForRect(cardRect);
    if (index != -1 && index != current) {
        // Erasing first makes index the card's place in the final order. With 5 cards, moving 1 to
        // 4 leaves 4 entries and inserts at the end; the clamp covers layouts with more cells than
        // cards.
        cards.erase(cards.begin() + current);
        cards.insert(cards.begin() + std::min<std::size_t>(static_cast<std::size_t>(index), cards.size()), CardRef(cc));
    }
    RearrangeCards(0.25f, false);
}

std::vector<Runtime::Vector3> CardFanController::cardPositions() const {
    std::vector<Runtime::Vector3> out;
    for (const auto& ref : cards)
        if (ref) out.push_back(ref->GetTransform().LocalPosition());
    return out;
}

std::vector<Runtime::Vector3> CardFanController::cardScales() const {
    std::vector<Runtime::Vector3> out;
    for (const auto& ref : cards)
        if (ref) out.push_back(ref->GetTransform().LocalScale());
    return out;
}

int CardFanController::CompareCardsSuitRank(const CardController& a, const CardController& b) {
    const int suit = CardLibrary::PlayingCard::CompareSuit(a.Card().GetSuit(), b.Card().GetSuit());
    if (suit != 0) return suit;
    return CardLibrary::PlayingCard::CompareRank(RankAceHigh(a.Card().Rank()), RankAceHigh(b.Card().Rank()));
}

void CardFanController::Sort() {
    // Views already gone sort to the end, where the next rearrangement skips them.
    std::stable_sort(cards.begin(), cards.end(), [](const CardRef& a, const CardRef& b) {
        // Live views come before destroyed ones, and two destroyed ones count as equal, which
        // keeps the ordering valid for the sort and never dereferences an empty reference.
        if (!a || !b) return static_cast<bool>(a) && !b;
        return CompareCardsSuitRank(*a, *b) < 0;
    });
}

void CardFanController::SortAndRearrange() {
    Sort();
    RearrangeCards();
}

void CardFanController::Update() {
    // A moved row lays its views out again at once (its cells change only with their number).
    const Runtime::Vector3 position = GetTransform().LocalPosition();
    const float dx = position.x - lastPosition.x, dy = position.y - lastPosition.y, dz = position.z - lastPosition.z;
    // lastPosition is left alone on this return, so tiny movements add up until together they pass
    // the threshold.
    if (dx * dx + dy * dy + dz * dz < InPlaceEpsilon) return;
    RearrangeCards();
    lastPosition = position;
}

// HandController ---------------------------------------------------------------------------------------------

void HandController::SetCardTransformParametres() {
    GetTransform().SetAnchoredPositionY(95);
    spacing = 120;
}

Runtime::Task<> HandController::AddCardsWithZoomAnimation(std::function<void()> completionHandler) {
    RearrangeCards();
    const Runtime::Vector3 rowWorld = GetTransform().Position();
    for (auto& ref : cards) {
        CardController* view = ref.Get();
        if (!view) continue;
        auto& transform = view->GetTransform();
        // The targets are read before the card is shrunk and moved to the row's own position,
        // because both values are overwritten just below.
        const Runtime::Vector3 restPosition = transform.LocalPosition();
        const Runtime::Vector3 restScale = transform.LocalScale();
        transform.SetLocalScale(Runtime::Vector3::Zero());
        transform.SetPosition(rowWorld);
        view->AnimateToPosition(restPosition, zoomPresentDuration);
        Runtime::Tweens::Scale(transform, restScale, zoomPresentDuration);
    }
    // Waits as long as the animations last, then calls the handler, which may be empty. The
    // handler is taken by value so that it lives on across the wait.
    auto wait = Runtime::Delay(std::chrono::duration<double>(zoomPresentDuration));
    co_await wait;
    if (completionHandler) completionHandler();
}

// CardPlayController -----------------------------------------------------------------------------------------

void CardPlayController::Awake() {
    if (auto* location = GetGameObject().GetComponent<DropLocation>())
        dropLocation = Runtime::Ref<DropLocation>(*location);
}

void CardPlayController::ShowDropHilight(bool show) {
    if (auto* location = dropLocation.Get()) location->ShowHilight(show);
}

}  // namespace Tarnwick::Spades
