/*
 * Sets the theme's font on one text, or the theme's fallback font when the lookup finds no style.
 */
#include "ui/themes/ThemedFontComponent.h"

#include "ui/themes/ThemeAssets.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedFontComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    // The lambdas use targetTheme unchecked, since ApplyStyle returns early on a null theme.
    ApplyStyle<ThemeFontSO>(
        targetTheme, "ThemedFontComponent: Failed to retrieve theme font.",
        [&](const ThemeFontSO& style) { style.SetTextObjectFont(text.Get()); },
        [&] { ThemeAssets::ApplyFont(*text, FallbackFont(*targetTheme).get()); });
}

}  // namespace Tarnwick::Spades
