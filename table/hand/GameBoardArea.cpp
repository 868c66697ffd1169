#include "table/hand/GameBoardArea.h"

#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "table/cards/CardController.h"

namespace Tarnwick::Spades {

namespace {

std::int32_t HighRank(std::int32_t rank) { return rank == 1 ? 14 : rank; }

}  // namespace

CardController* GameBoardArea::GetTopCard(const std::optional<Card>& superSpadesCard) const {
    CardController* leader = nullptr;
    for (const auto& ref : cards) {
        CardController* card = ref.Get();
        if (!card) continue;
        if (superSpadesCard && card->Card().IsSame(*superSpadesCard)) return card;
        if (!leader) {
            leader = card;
            continue;
        }
        const auto& lead = leader->Card();
        const auto& next = card->Card();
        const bool higherInSuit = next.GetSuit() == lead.GetSuit() && HighRank(next.Rank()) > HighRank(lead.Rank());
        const bool trumps = next.GetSuit() == Suit::Spade && lead.GetSuit() != Suit::Spade;
        if (higherInSuit || trumps) leader = card;
    }
    return leader;
}

void GameBoardArea::TrickCardHighlighting(const std::optional<Card>& superSpadesCard) {
    _topCard = CardRef(GetTopCard(superSpadesCard));
    for (const auto& card : cards)
        if (card) card->SetSelectableVisualState(card.Get() == _topCard.Get());
}

Runtime::Task<> GameBoardArea::TrickCompleteAnimation(float cardMoveDuration) {
    CardController* top = _topCard.Get();
    std::vector<CardRef> others;
    for (const auto& card : cards)
        if (card && card.Get() != top) others.push_back(card);
    if (top) top->BringToFront();
    if (others.size() < 3 || !top) co_return;
    const Runtime::Vector3 target = top->GetTransform().Position();
    std::vector<Runtime::Detail::TweenHandle> moves;
    for (std::size_t i = 0; i < 3; ++i)
        moves.push_back(Runtime::Tweens::Move(others[i]->GetTransform(), target, cardMoveDuration));
    // A card destroyed on the way ends its move, so every wait ends.
    for (auto& move : moves) {
        auto arrived = move.Wait();
        co_await arrived;
    }
}

}  // namespace Tarnwick::Spades
