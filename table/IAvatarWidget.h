#pragma once

#include <cstdint>

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// One seat's avatar badge at the table. The game controller drives it through these operations; the
// widget is a component of the game scene.
class IAvatarWidget : public Runtime::Component {
public:
    virtual std::int32_t SeatNumber() const = 0;
    // Slide back on screen / off it.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Close the badge with its animation.
    virtual void CloseWidget() = 0;
    // The nil icon, then the badge opens with / without its animation.
    virtual void SetAsNilBid() = 0;
    virtual void SetAsNilBidNoAnimation() = 0;
    // A nil made: the icon goes at once and the badge closes.
    virtual void NilBidWin() = 0;
    // A nil broken: the icon goes at once and the badge closes after a moment.
    virtual void NilBidBust() = 0;
    // The seat's tricks taken over its bid, readable at the seat for the whole round once it has bid.
    virtual void ShowTricksAndBid(std::int32_t /*tricks*/, std::int32_t /*bid*/) {}
    virtual void ClearTricksAndBid() {}
    // Marks the seat as the one to act (true), or takes the mark away (false).
    virtual void ShowTurn(bool /*isTurn*/) {}
};

}  // namespace Tarnwick::Spades
