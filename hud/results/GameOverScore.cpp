/*
 * Writes one panel's score, or does nothing when no text is set.
 */
#include "hud/results/GameOverScore.h"

#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void GameOverScore::SetScoreText(const std::string& text) {
    if (auto* shown = scoreText.Get()) shown->SetText(text);
}

}  // namespace Tarnwick::Spades
