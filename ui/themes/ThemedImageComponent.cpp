/*
 * Dresses one image through ApplyStyle, or resets it to a bare white one when the theme lacks the
 * style.
 */
#include "ui/themes/ThemedImageComponent.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedImageComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    ApplyStyle<ThemeImageSO>(
        targetTheme, "ThemedImageComponent: Failed to retrieve theme image.",
        [&](const ThemeImageSO& style) { style.SetObjectImage(image.Get()); },
        [&] {
            image->SetSprite(nullptr);
            // Resets a tint that an earlier theme may have set.
            image->SetColor(Runtime::Color::White());
        });
}

}  // namespace Tarnwick::Spades
