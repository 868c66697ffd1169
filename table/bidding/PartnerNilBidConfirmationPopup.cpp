/*
 * Fills the popup with the nil bonus from the current rules and closes it on the continue button.
 * Start keeps the click subscription in a member, since its handler captures this popup.
 * ClosePopup does nothing once closing has begun.
 */
#include "table/bidding/PartnerNilBidConfirmationPopup.h"

#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

std::string PartnerNilBidConfirmationPopup::Sentence(std::int32_t nilBidBonus) {
    return "Your partner went Nil. When someone goes Nil, they are trying to avoid tricks to gain " +
           std::to_string(nilBidBonus) + " points.";
}

Runtime::Task<> PartnerNilBidConfirmationPopup::Start() {
    if (auto* text = popupText.Get()) text->SetText(Sentence(IUIHelper::Instance()->currentGameConfigData().nilBidBonus));
    if (auto* button = _continueButton.Get()) _continueClicked = button->OnClick().Subscribe([this] { ClosePopup(); });
    return {};
}

void PartnerNilBidConfirmationPopup::ClosePopup() {
    if (!IsClosing()) CloseAsVoid();
}

}  // namespace Tarnwick::Spades
