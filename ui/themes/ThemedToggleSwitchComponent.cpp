/*
 * Carries a theme's toggle-switch style over to an on/off switch. The first callback given to
 * ApplyStyle lets the style's own image and font entries dress the objects; the second has no
 * style to work from, so it clears the three sprites and passes a null font.
 */
#include "ui/themes/ThemedToggleSwitchComponent.h"

#include "ui/themes/ThemeAssets.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedToggleSwitchComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    ApplyStyle<ThemeToggleSwitchSO>(
        targetTheme, "ThemedToggleSwitchComponent: Failed to retrieve theme image.",
        [&](const ThemeToggleSwitchSO& style) {
            // Each entry is optional, and a missing one leaves its object as the previous theme
            // dressed it.
            if (style.backgroundImageDisabled)
                style.backgroundImageDisabled->SetObjectImage(toggleBackgroundDisabled.Get());
            if (style.backgroundImageEnabled)
                style.backgroundImageEnabled->SetObjectImage(toggleBackgroundEnabled.Get());
            if (style.handleImage) style.handleImage->SetObjectImage(toggleHandle.Get());
            if (style.optionTitleFont) style.optionTitleFont->SetTextObjectFont(toggleTitleText.Get());
            if (toggleHelpText && style.optionHelpFont) style.optionHelpFont->SetTextObjectFont(toggleHelpText.Get());
        },
        [&] {
            toggleBackgroundDisabled->SetSprite(nullptr);
            toggleBackgroundEnabled->SetSprite(nullptr);
            toggleHandle->SetSprite(nullptr);
            ThemeAssets::ApplyFont(*toggleTitleText, nullptr);
            if (toggleHelpText) ThemeAssets::ApplyFont(*toggleHelpText, nullptr);
        });
}

}  // namespace Tarnwick::Spades
