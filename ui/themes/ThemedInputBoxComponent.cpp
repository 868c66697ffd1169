/*
 * Dresses an input box's background and text from the two parts of one theme object, or resets
 * both when the theme lacks it.
 */
#include "ui/themes/ThemedInputBoxComponent.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedInputBoxComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    ApplyStyle<ThemeInputBoxSO>(
        targetTheme, "ThemedInputBoxComponent: Failed to retrieve theme image.",
        [&](const ThemeInputBoxSO& style) {
            // A part the style leaves out keeps its earlier look: with only inputFont set, the
            // text changes and the background does not.
            if (style.inputBackground) style.inputBackground->SetObjectImage(inputBoxImage.Get());
            if (style.inputFont) style.inputFont->SetTextObjectFont(inputBoxText.Get());
        },
        [&] {
            inputBoxImage->SetSprite(nullptr);
            inputBoxImage->SetColor(Runtime::Color::White());
            inputBoxText->SetColor(Runtime::Color::White());
        });
}

}  // namespace Tarnwick::Spades
