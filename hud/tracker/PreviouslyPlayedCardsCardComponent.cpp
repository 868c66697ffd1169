/*
 * Keeps a card's played flag and text colour in step; the flag changes even when no text box is
 * set.
 */
#include "hud/tracker/PreviouslyPlayedCardsCardComponent.h"

#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void PreviouslyPlayedCardsCardComponent::SetAsPlayed() {
    _played = true;
    if (auto* text = cardTextBox.Get()) text->SetColor(playedColor);
}

void PreviouslyPlayedCardsCardComponent::Reset() {
    _played = false;
    if (auto* text = cardTextBox.Get()) text->SetColor(unplayedColor);
}

}  // namespace Tarnwick::Spades
