/*
 * Restyles a button on each theme change by giving ApplyStyle two callbacks: one applies the
 * theme's button style, then the offsets and extra objects, and the other sets a plain look.
 */
#include "ui/themes/ThemedButtonComponent.h"

#include "ui/themes/ThemeAssets.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedButtonComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    // Guarantees the button and background that the callbacks use unchecked; the label is optional
    // and tested there.
    if (!ValidateProperties()) return;
    ApplyStyle<ThemeButtonSO>(
        targetTheme, "ThemedButtonComponent: Failed to retrieve theme button.",
        [&](const ThemeButtonSO& style) {
            style.SetButtonImage(buttonObject.Get(), buttonBackground.Get(), buttonText.Get());
            if (style.buttonTextFont && buttonText) style.buttonTextFont->SetTextObjectFont(buttonText.Get());
            // Comes after the normal font so that the disabled one wins.
            if (style.disabledButtonTextFont && !buttonObject->Interactable() && buttonText)
                style.disabledButtonTextFont->SetTextObjectFont(buttonText.Get());
            ApplyOffsetSettings(targetTheme);
            TryInstantiateAdditionalStyleObject(targetTheme);
        },
        [&] {
            buttonBackground->SetSprite(nullptr);
            if (!buttonText) return;
            ThemeAssets::ApplyFont(*buttonText, nullptr);
            buttonText->SetColor(Runtime::Color::Black());
            // Applied last, so the theme's own fallback replaces the font set just above.
            if (targetTheme->fallbackFont) ThemeAssets::ApplyFont(*buttonText, targetTheme->fallbackFont.get());
        });
}

}  // namespace Tarnwick::Spades
