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

// Shown when the partner bids nil, so that the player knows to cover the partner's high cards rather
// than let the partner win tricks. Closes on its continue button; the table waits for that.
class PartnerNilBidConfirmationPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = TableIds::Popups::PartnerNilBidConfirmation;

    Runtime::Ref<Runtime::Button> _continueButton;
    Runtime::Ref<Runtime::Text> popupText;

    static std::string Sentence(std::int32_t nilBidBonus);

    void ClosePopup();

protected:
    Runtime::Task<> Start() override;

private:
    Runtime::Subscription _continueClicked;
};

}  // namespace Tarnwick::Spades
