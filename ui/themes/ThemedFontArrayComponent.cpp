/*
 * Sets one theme font on a list of texts, with ApplyStyle choosing between the looked-up style and
 * the theme's fallback font.
 */
#include "ui/themes/ThemedFontArrayComponent.h"

#include "ui/themes/ThemeAssets.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedFontArrayComponent::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    ApplyStyle<ThemeFontSO>(
        targetTheme, "ThemedFontComponent: Failed to retrieve theme font.",
        [&](const ThemeFontSO& style) {
            for (const auto& entry : texts)
                if (entry) style.SetTextObjectFont(entry.Get());
        },
        [&] {
            // The fallback font is fetched once per filled entry, so three texts in a theme
            // without one give three error lines.
            for (const auto& entry : texts)
                if (entry) ThemeAssets::ApplyFont(*entry, FallbackFont(*targetTheme).get());
        });
}

}  // namespace Tarnwick::Spades
