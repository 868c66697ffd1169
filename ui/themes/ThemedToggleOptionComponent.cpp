/*
 * Carries a theme's toggle-option style over to a two-option switch, its labels and its texts.
 * OnThemeChanged hands ApplyStyle two callbacks: one copies sprites, colours and fonts out of a
 * ThemeToggleOptionSO, while the other receives no style, clears both sprites and gives the texts
 * the theme's fallback font. Both callbacks write straight through the references, so the property
 * check has to come first.
 */
#include "ui/themes/ThemedToggleOptionComponent.h"

#include "ui/themes/ThemeAssets.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedToggleOptionComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    auto& toggle = *switchTextToggle;
    ApplyStyle<ThemeToggleOptionSO>(
        targetTheme, "ThemedToggleOptionComponent: Failed to retrieve theme image.",
        [&](const ThemeToggleOptionSO& style) {
            toggleBackground->SetSprite(style.toggleBackground);
            handleBackground->SetSprite(style.handleBackground);
            // A colour absent from the style is not reset: the handle or the switch keeps the one
            // it had before.
            if (style.handleColor) handleBackground->SetColor(style.handleColor->color);
            if (style.unselectedColor) toggle.SetUnselectedColor(style.unselectedColor->color);
            if (style.selectedColor) toggle.SetSelectedColor(style.selectedColor->color);
            // The labels take the face only: their colours are the switch's to set.
            const ThemeFontAsset* optionFont = style.optionFont ? style.optionFont->font.get() : nullptr;
            // A style without an option font still reaches the labels, as null, whereas a missing
            // title or help font leaves that text untouched.
            if (auto* left = toggle.LeftOption()) ThemeAssets::ApplyFont(*left, optionFont);
            if (auto* right = toggle.RightOption()) ThemeAssets::ApplyFont(*right, optionFont);
            if (style.optionTitleFont) style.optionTitleFont->SetTextObjectFont(toggleTitleText.Get());
            if (toggleHelpText && style.optionHelpFont) style.optionHelpFont->SetTextObjectFont(toggleHelpText.Get());
            // Comes last, once both colours have been handed to the switch.
            toggle.UpdateTextColor();
        },
        [&] {
            toggleBackground->SetSprite(nullptr);
            handleBackground->SetSprite(nullptr);
            ThemeAssets::ApplyFont(*toggleTitleText, nullptr);
            if (toggleHelpText) ThemeAssets::ApplyFont(*toggleHelpText, nullptr);
            // One rule for all four texts: one line when the theme has no fallback font.
            const ThemeFontPtr fallback = FallbackFont(*targetTheme);
            if (auto* left = toggle.LeftOption()) ThemeAssets::ApplyFont(*left, fallback.get());
            if (auto* right = toggle.RightOption()) ThemeAssets::ApplyFont(*right, fallback.get());
            ThemeAssets::ApplyFont(*toggleTitleText, fallback.get());
            if (toggleHelpText) ThemeAssets::ApplyFont(*toggleHelpText, fallback.get());
        });
}

}  // namespace Tarnwick::Spades
