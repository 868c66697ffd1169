#include "content/ftue/FtueOptInPopup.h"

#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void FtueOptInPopup::Awake() {
    FtuePopupBase::Awake();
    if (auto* button = acceptButton.Get()) button->OnClick().Subscribe(*this, [this] { AcceptOnboarding(); });
    if (auto* button = declineButton.Get()) button->OnClick().Subscribe(*this, [this] { DeclineOnboarding(); });
}

void FtueOptInPopup::FillTexts() {
    Write(titleText, titleString);
    Write(bodyText, bodyString);
    Write(acceptButtonText, acceptString);
    Write(declineButtonText, declineString);
}

void FtueOptInPopup::DeclineOnboarding() { Answer(OnDismissActions::SkipOnboarding); }

void FtueOptInPopup::AcceptOnboarding() { Answer(OnDismissActions::TriggerOnboarding); }

void FtueOptInPopup::Answer(OnDismissActions action) {
    // The close callbacks read the first answer; a tap on the other button during the hide must not
    // change what they were told.
    if (IsDestroyed() || IsClosing()) return;
    if (const ContextPtr context = CurrentContext()) context->Set(OnDismissActionKey, static_cast<std::int32_t>(action));
    CloseAsVoid();
}

}  // namespace Tarnwick::Spades
