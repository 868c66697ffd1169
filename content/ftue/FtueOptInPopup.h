#pragma once

#include <cstdint>
#include <string_view>

#include "content/ftue/FtuePopupBase.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Button;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The first session's question: play a guided onboarding round, or skip it. The answer goes into the
// popup's context as "onDismissAction" for whoever showed it; the back key never closes it, so it is
// always answered through its two buttons.
class FtueOptInPopup : public FtuePopupBase {
public:
    enum class OnDismissActions : std::int32_t {
        SkipOnboarding = 0,
        TriggerOnboarding = 1,
    };
    static constexpr std::string_view OnDismissActionKey = "onDismissAction";

    // --- Template values ---
    Runtime::Ref<Runtime::Button> acceptButton;
    Runtime::Ref<Runtime::Button> declineButton;
    Runtime::Ref<Runtime::Text> titleText;
    Runtime::Ref<Runtime::Text> bodyText;
    Runtime::Ref<Runtime::Text> acceptButtonText;
    Runtime::Ref<Runtime::Text> declineButtonText;
    LocalizedString titleString;
    LocalizedString bodyString;
    LocalizedString acceptString;
    LocalizedString declineString;

    // Answer and close without waiting for the hide. A second answer while it closes is ignored.
    void DeclineOnboarding();
    void AcceptOnboarding();

    void FillTexts() override;

protected:
    void Awake() override;

private:
    void Answer(OnDismissActions action);
};

}  // namespace Tarnwick::Spades
