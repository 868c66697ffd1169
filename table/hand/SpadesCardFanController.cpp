#include "table/hand/SpadesCardFanController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "table/cards/CardController.h"
#include "table/hand/SpadesPlayerCardSorter.h"

namespace Tarnwick::Spades {

namespace {

Runtime::Vector2 Centre(const Runtime::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// An angle about the screen axis brought into -180..180, so that a move turns the short way.
float Signed(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180) wrapped -= 360;
    if (wrapped < -180) wrapped += 360;
    return wrapped;
}

}  // namespace

Runtime::Task<> SpadesCardFanController::Start() {
    for (auto& placeholder : _tempCards)
        if (placeholder) placeholder->GetTransform().SetLocalScale({cardScale, cardScale, cardScale});
    co_return;
}

void SpadesCardFanController::OnDestroy() {
    if (_arrangeCardsCts) _arrangeCardsCts->Cancel();
    _arrangeCardsCts.reset();
    _combinedCts.reset();
}

void SpadesCardFanController::UpdateLayout(int count) {
    const std::size_t n = count < 0 ? cards.size() : static_cast<std::size_t>(count);
    if (cardLayout.size() == n) return;
    const Runtime::Rect rect = GetTransform().GetRect();
    const float xMin = rect.x, yMin = rect.y, xMax = rect.x + rect.width, yMax = rect.y + rect.height;
    const float countF = static_cast<float>(n);
    float d = spacing;
    if (adjustInBounds)
        d = n > 0 ? std::min(spacing, rect.width / countF) : spacing;
    else if (alignment == CardAlignment::CenterVertical)
        d = 0;
    float x = xMin, y = yMin;
    switch (alignment) {
        case CardAlignment::Left:
            break;
        case CardAlignment::Right:
            x = xMax - d * countF;
            break;
        case CardAlignment::Center:
            x = (xMin + xMax) / 2 - d * countF / 2;
            break;
        case CardAlignment::CenterVertical:
            y = (yMin + yMax) / 2 - d * countF / 2;
            break;
    }
    cardLayout.resize(n);
    for (auto& slot : cardLayout) {
        if (alignment == CardAlignment::CenterVertical) {
            slot = Runtime::Rect(x, y, xMax - x, spacing);
            x += d;
            y += spacing;
        } else {
            slot = Runtime::Rect(x, yMin, d, rect.height);
            x += d;
        }
    }
}

int SpadesCardFanController::GetPositionIndexForRect(const Runtime::Rect& cardRect) const {
    int best = -1;
    float bestArea = 0;
    for (std::size_t i = 0; i < cardLayout.size(); ++i) {
        const Runtime::Rect& slot = cardLayout[i];
        const float w = std::min(slot.x + slot.width, cardRect.x + cardRect.width) - std::max(slot.x, cardRect.x);
        const float h = std::min(slot.y + slot.height, cardRect.y + cardRect.height) - std::max(slot.y, cardRect.y);
        const float area = (w > 0 && h > 0) ? w * h : 0;
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    return best;
}

Runtime::Rect SpadesCardFanController::RectOf(const CardController& cc) const {
    const auto& source = cc.cardRectTransform ? cc.cardRectTransform->GetTransform() : cc.GetTransform();
    const auto corners = source.WorldCorners();
    float xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
    for (const auto& corner : corners) {
        const Runtime::Vector3 local = GetTransform().InverseTransformPoint(corner);
        xMin = std::min(xMin, local.x);
        yMin = std::min(yMin, local.y);
        xMax = std::max(xMax, local.x);
        yMax = std::max(yMax, local.y);
    }
    return Runtime::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

void SpadesCardFanController::InsertAt(CardController& cc, int index) {
    // The fan lays its cards out in its own space, so it holds them as its children.
    cc.GetTransform().SetParent(&GetTransform(), true);
    if (index < 0 || static_cast<std::size_t>(index) >= cards.size())
        cards.emplace_back(cc);
    else
        cards.insert(cards.begin() + index, CardRef(cc));
}

void SpadesCardFanController::AddCard(CardController& cc, const Runtime::Rect& cardRect, float duration) {
    UpdateLayout(static_cast<int>(cards.size() + 1));
    InsertAt(cc, GetPositionIndexForRect(cardRect));
    RearrangeCards(duration);
}

void SpadesCardFanController::AddCards(const std::vector<CardController*>& ccs, const Runtime::Rect& cardRect,
                                       float duration) {
    for (CardController* cc : ccs) {
        if (!cc) continue;
        UpdateLayout(static_cast<int>(cards.size() + 1));
        InsertAt(*cc, GetPositionIndexForRect(cardRect));
    }
    RearrangeCards(duration);
}

void SpadesCardFanController::AddCardToTrickArea(CardController& cc, const Runtime::Rect& cardRect, float) {
    InsertAt(cc, GetPositionIndexForRect(cardRect));
}

void SpadesCardFanController::Remove(CardController& cc) {
    cc.ClearAnimations();
    std::erase_if(cards, [&cc](const CardRef& card) { return card.Get() == &cc; });
    // A hand laid out on its arc closes the gap the card leaves; the person's own hand is spaced by the
    // play's turn instead.
    const Runtime::GameObject* rect = cc.cardRectTransform ? cc.cardRectTransform.Get() : &cc.GetGameObject();
    const auto held = std::erase_if(_cards, [rect](const RectRef& entry) { return entry.Get() == rect; });
    if (held > 0 && !_isPlayerHand) ArrangeCardsIfNeeded().Forget();
}

void SpadesCardFanController::ClearCards() {
    cards.clear();
    _cards.clear();
    legalCards.clear();
}

void SpadesCardFanController::RearrangeCards(float duration, bool skipDraggingCards) {
    std::erase_if(cards, [](const CardRef& card) { return !card; });
    const auto skipped = [skipDraggingCards](const CardRef& card) {
        return !card || (skipDraggingCards && card->isDragging());
    };
    const int count = static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [&skipped](const CardRef& c) { return !skipped(c); }));
    UpdateLayout(count);
    bool inPlace = true;
    std::size_t slot = 0;
    for (const auto& card : cards) {
        if (skipped(card)) continue;
        const Runtime::Vector2 centre = Centre(cardLayout[slot++]);
        const Runtime::Vector3 at = card->GetTransform().LocalPosition();
        const float dx = at.x - centre.x, dy = at.y - centre.y;
        if (dx * dx + dy * dy >= 1e-10f) {
            inPlace = false;
            break;
        }
    }
    if (inPlace) return;
    const Runtime::Vector3 fanRotation = GetTransform().LocalEulerAngles();
    slot = 0;
    for (const auto& card : cards) {
        if (skipped(card)) continue;
        const Runtime::Vector2 centre = Centre(cardLayout[slot++]);
        card->ClearAnimations();
        card->SetScale(cardScale);
        if (duration <= 0) {
            card->GetTransform().SetLocalPosition({centre.x, centre.y, 0});
            card->GetTransform().SetLocalEulerAngles(fanRotation);
        } else {
            card->AnimateToPosition({centre.x, centre.y, 0}, duration);
            card->AnimateToRotation(Runtime::Quaternion::Euler(fanRotation), duration);
        }
    }
}

Runtime::Vector3 SpadesCardFanController::PositionForCardAtIndex(std::size_t index) const {
    if (index >= cardLayout.size()) return {};
    const Runtime::Vector2 centre = Centre(cardLayout[index]);
    return {centre.x, centre.y, 0};
}

void SpadesCardFanController::Sort(bool forceVisualState) {
    std::erase_if(cards, [](const CardRef& card) { return !card; });
    std::stable_sort(cards.begin(), cards.end(), [](const CardRef& a, const CardRef& b) {
        return SpadesPlayerCardSorter::CompareCardsSuitRank(*a, *b) < 0;
    });
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i]->GetTransform().SetSiblingIndex(i);
        if (forceVisualState) cards[i]->SetSelectableVisualState(true);
    }
    SpaceCards();
}

void SpadesCardFanController::SortAndRearrange() { Sort(true); }

void SpadesCardFanController::SortAndRearrangeWithoutForcingVisualState() { Sort(false); }

void SpadesCardFanController::SpaceCards() {
    PopulateCardsTransforms();
    if (_isPlayerHand) ArrangeCardsIfNeeded().Forget();
}

void SpadesCardFanController::PopulateCardsTransforms() {
    _cards.clear();
    for (const auto& card : cards)
        if (card) _cards.emplace_back(card->cardRectTransform ? card->cardRectTransform.Get() : &card->GetGameObject());
}

void SpadesCardFanController::AddCard(Runtime::GameObject& card, bool setParent, bool arrangeCards) {
    _cards.emplace_back(card);
    if (setParent) card.GetTransform().SetParent(&GetTransform(), true);
    if (arrangeCards) ArrangeCardsIfNeeded().Forget();
}

bool SpadesCardFanController::Holds(const Runtime::GameObject& card) const {
    return std::any_of(_cards.begin(), _cards.end(), [&card](const RectRef& entry) { return entry.Get() == &card; });
}

void SpadesCardFanController::RemoveCard(Runtime::GameObject& card) {
    std::erase_if(_cards, [&card](const RectRef& entry) { return entry.Get() == &card; });
    ArrangeCardsIfNeeded().Forget();
}

void SpadesCardFanController::ArrangeCards() { ArrangeCardsIfNeeded().Forget(); }

bool SpadesCardFanController::IsPlayable(const Runtime::GameObject& cardRect) const {
    return std::any_of(legalCards.begin(), legalCards.end(), [&cardRect](const CardRef& card) {
        return card && (card->cardRectTransform ? card->cardRectTransform.Get() : &card->GetGameObject()) == &cardRect;
    });
}

Runtime::CancellationToken SpadesCardFanController::RenewArrangement() {
    if (_arrangeCardsCts) _arrangeCardsCts->Cancel();
    _arrangeCardsCts = std::make_unique<Runtime::CancellationTokenSource>();
    _combinedCts =
        std::make_unique<Runtime::CancellationTokenSource>(Runtime::CancellationTokenSource::CreateLinkedTokenSource(
            {_arrangeCardsCts->Token(), DestroyCancellationToken()}));
    ++_arrangementGeneration;
    return _combinedCts->Token();
}

void SpadesCardFanController::EndArrangement(std::uint64_t generation) {
    // Only the newest arrangement clears the source: an older one was cut off by it.
    if (generation != _arrangementGeneration) return;
    _arrangeCardsCts.reset();
    _combinedCts.reset();
}

SpadesCardFanController::Move SpadesCardFanController::MoveOf(CardController& card, Runtime::Vector3 target,
                                                              float angle) {
    return Move{CardRef(card), card.GetTransform().LocalPosition(), target,
                Signed(card.GetTransform().LocalEulerAngles().z), Signed(std::clamp(angle, -180.0f, 180.0f))};
}

Runtime::Task<> SpadesCardFanController::MoveCards(std::vector<Move> moves, float time,
                                                   Runtime::CancellationToken token) {
    float elapsed = 0;
    while (elapsed < time) {
        if (token.IsCancellationRequested()) co_return;
        elapsed += Runtime::FrameLoop::Current().GetTime().DeltaTime();
        const float t = time > 0 ? Clamp01(elapsed / time) : 1.0f;
        for (const Move& move : moves) {
            // A view destroyed mid-move is left out; the others go on.
            CardController* card = move.card.Get();
            if (!card) continue;
            card->GetTransform().SetLocalPosition(move.from + (move.to - move.from) * t);
            card->GetTransform().SetLocalEulerAngles({0, 0, move.fromAngle + (move.toAngle - move.fromAngle) * t});
        }
        auto next = Runtime::NextFrame();
        co_await next;
    }
}

Runtime::Task<> SpadesCardFanController::ArrangeCardsIfNeeded() {
    const Runtime::CancellationToken token = RenewArrangement();
    const std::uint64_t generation = _arrangementGeneration;
    auto firstFrame = Runtime::NextFrame();
    co_await firstFrame;
    if (token.IsCancellationRequested()) co_return;

    std::erase_if(_cards, [](const RectRef& entry) { return !entry; });
    std::erase_if(cards, [](const CardRef& card) { return !card; });
    const std::size_t n = std::min(_cards.size(), cards.size());
    const float nF = static_cast<float>(_cards.size());
    const float width = GetTransform().GetRect().width;
    const float s = std::clamp(width / (nF + 1), _minPositionStep, _maxPositionStep);
    _baseHeightStep = _cards.size() < 5 ? 5.0f : 15.0f;
    _heightStep = _baseHeightStep * std::sqrt(std::clamp(nF, 1.0f, _maxNumberOfCards) / _maxNumberOfCards);

    std::vector<Move> moves;
    if (n == 1) {
        moves.push_back(MoveOf(*cards[0], {0, 0, 0}, 0));
    } else if (n > 1) {
        const float tilt = (nF - 2) / 11 * 0.75f + 1.75f;
        const float firstX = -(nF - 1) * s / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / (nF - 1);
            const Runtime::Vector3 target{firstX + s * static_cast<float>(i),
                                          _heightStep * std::sin(std::numbers::pi_v<float> * t), 0};
            moves.push_back(MoveOf(*cards[i], target, tilt * (1 - 2 * Clamp01(t))));
        }
    }
    auto moving = MoveCards(std::move(moves), _lerpTime, token);
    co_await moving;
    if (!token.IsCancellationRequested()) EndArrangement(generation);
}

Runtime::Task<> SpadesCardFanController::AdjustCardSpacing() {
    auto idle = Runtime::WaitUntil([this] { return _arrangeCardsCts == nullptr; }, DestroyCancellationToken());
    co_await idle;
    std::erase_if(_cards, [](const RectRef& entry) { return !entry; });
    const std::size_t n = std::min(_cards.size(), cards.size());
    const bool allPlayable =
        std::all_of(_cards.begin(), _cards.end(), [this](const RectRef& entry) { return IsPlayable(*entry); });
    if (_cards.size() < MinimumCardsToRespace || allPlayable) co_return;

    const Runtime::CancellationToken token = RenewArrangement();
    const std::uint64_t generation = _arrangementGeneration;
    auto firstFrame = Runtime::NextFrame();
    co_await firstFrame;
    if (token.IsCancellationRequested()) co_return;
    std::erase_if(_cards, [](const RectRef& entry) { return !entry; });
    if (_cards.size() < 2) co_return;

    const float x0 = _cards.front()->GetTransform().LocalPosition().x;
    const float w = _cards.back()->GetTransform().LocalPosition().x + _rightEdgeBuffer - x0;
    std::vector<float> gaps;
    float total = 0;
    for (std::size_t j = 0; j + 1 < _cards.size(); ++j) {
        gaps.push_back(IsPlayable(*_cards[j]) ? legalSpacing : illegalSpacing);
        total += gaps.back();
    }
    const float unit = total > 0 ? w / total : 0;
    std::vector<Move> moves;
    float sum = 0;
    for (std::size_t i = 1; i < std::min(n, _cards.size()); ++i) {
        if (!cards[i]) continue;
        sum += gaps[i - 1];
        const float x = x0 + unit * sum;
        const float h = (w / 2 + x) / w;
        const Runtime::Vector3 target{x, _heightStep * std::sin(std::numbers::pi_v<float> * h), 0};
        moves.push_back(MoveOf(*cards[i], target, _maxAngle * (1 - 2 * Clamp01(h))));
    }
    auto moving = MoveCards(std::move(moves), RespacingDuration, token);
    co_await moving;
    if (!token.IsCancellationRequested()) EndArrangement(generation);
}

void SpadesCardFanController::ActivateNextChild() {
    if (_currentIndex >= _tempCards.size()) return;
    if (auto& placeholder = _tempCards[_currentIndex]) placeholder->SetActive(true);
    ++_currentIndex;
}

void SpadesCardFanController::ResetTempCards() {
    for (auto& placeholder : _tempCards)
        if (placeholder) placeholder->SetActive(false);
    _currentIndex = 0;
}

}  // namespace Tarnwick::Spades
