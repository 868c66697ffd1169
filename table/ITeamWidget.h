#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// One team's score panel at the table (the player's team and the opponents'): the bid, the tricks
// against it, the predicted round score and the total. The game controller drives it through these
// operations; the widget is a component of the game scene.
class ITeamWidget : public Runtime::Component {
public:
    // Widget states.
    static constexpr std::int32_t StateNormal = 1;
    static constexpr std::int32_t StateBidMet = 2;              // with its animation
    static constexpr std::int32_t StateBidMetNoAnimation = 3;
    // Board statuses.
    static constexpr std::int32_t BoardShowsBids = 1;           // the bid and penalty texts
    static constexpr std::int32_t BoardBidding = 2;             // the bidding text instead

    virtual void SetWidgetState(std::int32_t state) = 0;
    virtual void SetBoardStatus(std::int32_t status) = 0;
    virtual void SetBid(std::int32_t bid) = 0;
    virtual void SetTricks(std::int32_t tricks) = 0;
    // The predicted round score, "+" before values that are not negative.
    virtual void SetBidPenaltyText(std::int32_t points) = 0;
    virtual void SetTotalScoreText(std::string text) = 0;
    virtual void UpdatePlayerTotalScoreText() = 0;
    virtual void UpdateOpponentTotalScoreText() = 0;
    virtual void ResetScores() = 0;
    virtual void BlankOutScores() = 0;
    // The bid-met look; team 1 uses the opponents' overlay.
    virtual void TeamBidMet(std::int32_t teamIndex) = 0;
    // The floating score change; the task ends when it has played.
    virtual Runtime::Task<> PlayScoreVfx(std::int32_t points) = 0;
    // The bag (overtrick) animation.
    virtual Runtime::Task<> ShowBagAnimation() = 0;
    virtual void ShowNilBustIcon() = 0;
};

}  // namespace Tarnwick::Spades
