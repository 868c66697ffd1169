#pragma once

#include <cstdint>
#include <string_view>

#include "content/ftue/FtueOnboardingBidScreen.h"

namespace Tarnwick::Spades {

// The score version of the onboarding bid screen: the team's target as a big number over a sentence.
class FTUEScoreOnboardingPopup : public FtueOnboardingBidScreen {
public:
    static constexpr std::string_view PopupId = "Popup.FTUEScoreOnboardingPopup";

    // --- Template values ---
    Runtime::Ref<Runtime::Text> bidTargetText;
    Runtime::Ref<Runtime::Text> bottomContentText;
    // One argument: the team's target.
    LocalizedString onboardingRoundScore;

protected:
    void FillScreenTexts(std::int32_t roundScore) override;
};

}  // namespace Tarnwick::Spades
