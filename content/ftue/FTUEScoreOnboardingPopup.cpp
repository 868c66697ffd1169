/*
 * Shows the round score twice: as plain digits, if that text exists, and as the argument of the
 * sentence.
 */
#include "content/ftue/FTUEScoreOnboardingPopup.h"

#include <string>

#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void FTUEScoreOnboardingPopup::FillScreenTexts(std::int32_t roundScore) {
    if (auto* text = bidTargetText.Get()) text->SetText(std::to_string(roundScore));
    Write(bottomContentText, onboardingRoundScore, {Value(roundScore)});
}

}  // namespace Tarnwick::Spades
