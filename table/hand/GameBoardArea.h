#pragma once

#include <array>
#include <optional>

#include "rules/cards/Card.h"
#include "runtime/core/Task.h"
#include "table/hand/SpadesCardFanController.h"

namespace Tarnwick::Spades {

// The trick in the middle of the table: the cards in the order they were played, the card that wins
// them, and the gathering of the trick onto it.
class GameBoardArea : public SpadesCardFanController {
public:
    // Where each seat's played card lands.
    std::array<Runtime::Ref<Runtime::GameObject>, 4> _playerCardPositions;

    // `superSpadesCard`: the card whose view stands for the Super Spade in this trick, if any.
    CardController* GetTopCard(const std::optional<Card>& superSpadesCard) const;
    void TrickCardHighlighting(const std::optional<Card>& superSpadesCard);
    // Completes at once with fewer than three other cards.
    Runtime::Task<> TrickCompleteAnimation(float cardMoveDuration);
    CardController* TopCard() const { return _topCard.Get(); }

private:
    CardRef _topCard;
};

}  // namespace Tarnwick::Spades
