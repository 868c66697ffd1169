#pragma once

#include <string>
#include <string_view>

#include "runtime/core/Subscription.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"
#include "table/TableIds.h"

namespace Runtime {
class Button;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Asked whenever the human places a nil bid: what nil wins and loses at the current rules, and whether the
// player goes on with it. The answer goes back in the context's "value": 0 to bid nil, -1 to choose again.
class NilBidConfirmationPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = TableIds::Popups::NilBidConfirmation;
    static constexpr std::string_view ValueKey = "value";
    static constexpr std::string_view ResultNotification = "NilBidConfirmationResult";

    Runtime::Ref<Runtime::Button> _closeButton;
    Runtime::Ref<Runtime::Button> _continueButton;
    Runtime::Ref<Runtime::Text> popupText;

    // The sentence for a nil bonus and penalty as the rules hold them (the penalty is negative).
    static std::string Sentence(std::int32_t nilBidPenalty, std::int32_t nilBidBonus);

    void PostNotification(bool confirmed);

protected:
    void ShowImpl() override;

private:
    void Answer(std::int32_t value, bool confirmed);

    Runtime::Subscription _closeClicked;
    Runtime::Subscription _continueClicked;
};

}  // namespace Tarnwick::Spades
