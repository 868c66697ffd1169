/*
 * Gives a list of images the same theme image style, or strips them to bare white when the theme
 * lacks it.
 */
#include "ui/themes/ThemedImagesArrayComponent.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedImagesArrayComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    // An object of another type under the identifier runs neither lambda, so the images keep their
    // previous look.
    ApplyStyle<ThemeImageSO>(
        targetTheme, "ThemedImageComponent: Failed to retrieve theme image.",
        [&](const ThemeImageSO& style) {
            for (const auto& entry : images)
                if (entry) style.SetObjectImage(entry.Get());
        },
        [&] {
            for (const auto& entry : images) {
                if (!entry) continue;
                entry->SetSprite(nullptr);
                entry->SetColor(Runtime::Color::White());
            }
        });
}

}  // namespace Tarnwick::Spades
