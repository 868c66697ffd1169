#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/Subscription.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// The Change Bid offer at the end of the round: the points the team is heading for, its tricks over its
// bid, a line that says what the change saves, and the Change Bid button. Its figures are taken once,
// when it is made. It closes itself when the change is asked for ("PlayerRequestChangedBid"); otherwise
// the player closes it like any standard popup.
class ChangeBidPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.ChangeBidPopup";
    static constexpr const char* ChangedBidNotification = "PlayerRequestChangedBid";
    static constexpr const char* ShowingNotification = "ChangeBidPopupIsShowing";

    // Template values.
    Runtime::Ref<Runtime::Text> pointsAmountText;
    Runtime::Ref<Runtime::Text> trickBidsText;
    Runtime::Ref<Runtime::Text> bodyText;
    // Two arguments: the team's tricks and the points the change keeps it from losing.
    std::string footerTextLocKey;

    std::int32_t CurrentScorePrediction() const { return _currentScorePrediction; }
    std::int32_t CurrentTricksAmount() const { return _currentTricksAmount; }
    std::int32_t CurrentBidAmount() const { return _currentBidAmount; }

protected:
    void Awake() override;
    void DoDestroy() override;

private:
    void ApplyBodyText();

    std::int32_t _currentScorePrediction = 0;
    std::int32_t _currentTricksAmount = 0;
    std::int32_t _currentBidAmount = 0;
    Runtime::Subscription _languageChanged;
    Runtime::Subscription _showTransitionComplete;
};

}  // namespace Tarnwick::Spades
