#pragma once

#include <cstdint>
#include <string_view>

#include "content/ftue/FtueOnboardingBidScreen.h"

namespace Tarnwick::Spades {

// The first version of the onboarding bid screen: one sentence that names the team's target.
class FTUEOnboardingPopup : public FtueOnboardingBidScreen {
public:
    static constexpr std::string_view PopupId = "Popup.FTUEOnboardingPopup";

    // --- Template values ---
    Runtime::Ref<Runtime::Text> bodyText;
    // One argument: the team's target.
    LocalizedString onboardingRoundScoreString;

protected:
    void FillScreenTexts(std::int32_t roundScore) override;
};

}  // namespace Tarnwick::Spades
