/*
 * Writes the button's caption, and does nothing when no text is assigned.
 */
#include "hud/powerups/AutoPlayButtonView.h"

#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void AutoPlayButtonView::UpdateText(const std::string& value) {
    if (auto* text = _text.Get()) text->SetText(value);
}

}  // namespace Tarnwick::Spades
