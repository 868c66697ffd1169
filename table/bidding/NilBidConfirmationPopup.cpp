/*
 * Asks the player to confirm a nil bid, stating what it can cost and earn under the current game's
 * rules. Either button leads through one answer path, which writes a number into the popup's
 * context, posts a yes/no notification and then closes.
 */
#include "table/bidding/NilBidConfirmationPopup.h"

#include "foundation/core/NotificationManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

std::string NilBidConfirmationPopup::Sentence(std::int32_t nilBidPenalty, std::int32_t nilBidBonus) {
    // The penalty is negated for display, so a rule value of -100 reads as "lose 100 points"; the
    // bonus is printed as it stands.
    return "Are you sure? If you take any tricks you will lose " + std::to_string(-nilBidPenalty) +
           " points, if you avoid taking tricks, you gain " + std::to_string(nilBidBonus) + " points.";
}

void NilBidConfirmationPopup::ShowImpl() {
    PopupBase::ShowImpl();
    const CurrentGameConfigData rules = IUIHelper::Instance()->currentGameConfigData();
    if (auto* text = popupText.Get()) text->SetText(Sentence(rules.nilBidPenalty, rules.nilBidBonus));

    // Without a value to answer in, nobody is waiting for the answer: the buttons are left to the template.
    const ContextPtr context = CurrentContext();
    if (!context || !context->Contains(ValueKey)) return;
    // Declining answers -1, because 0 is itself the confirmed nil bid.
    if (auto* button = _closeButton.Get())
        _closeClicked = button->OnClick().Subscribe([this] { Answer(-1, false); });
    if (auto* button = _continueButton.Get())
        _continueClicked = button->OnClick().Subscribe([this] { Answer(0, true); });
}

void NilBidConfirmationPopup::Answer(std::int32_t value, bool confirmed) {
    // A press during closing is dropped, so it can't overwrite the answer or post a second
    // notification.
    if (IsClosing()) return;
    // Stored before the notification and the close, so code reacting to either already finds the
    // value.
    if (const ContextPtr context = CurrentContext()) context->Set(ValueKey, value);
    PostNotification(confirmed);
    CloseAsVoid();
}

void NilBidConfirmationPopup::PostNotification(bool confirmed) {
    NotificationManager::Post(this, std::string(ResultNotification),
                              MakeContext({{"result", std::string(confirmed ? "yes" : "no")}}));
}

}  // namespace Tarnwick::Spades
