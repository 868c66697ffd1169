/*
 * Writes the round score into the screen's single sentence as its argument.
 */
#include "content/ftue/FTUEOnboardingPopup.h"

namespace Tarnwick::Spades {

void FTUEOnboardingPopup::FillScreenTexts(std::int32_t roundScore) {
    Write(bodyText, onboardingRoundScoreString, {Value(roundScore)});
}

}  // namespace Tarnwick::Spades
