/*
 * Dresses the line breaks and the broken-spades panel of the statistics page from one theme
 * object; when the theme lacks it, both are reset to bare white images.
 */
#include "ui/themes/ThemedPlayerProfileStatsPage.h"

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedPlayerProfileStatsPage::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    ApplyStyle<ThemePlayerProfileStatsPageSO>(
        targetTheme, "ThemedPlayerProfileStatsPage: Failed to retrieve theme image.",
        [&](const ThemePlayerProfileStatsPageSO& style) {
            // One shared style goes on the line breaks; when it is left out they stay as they are,
            // and the panel can still be dressed.
            for (const auto& image : lineBreak)
                if (style.lineBreak && image) style.lineBreak->SetObjectImage(image.Get());
            if (style.spadesBrokenBackground)
                style.spadesBrokenBackground->SetObjectImage(spadesBrokenBackground.Get());
        },
        [&] {
            // Takes null because lineBreak may hold empty entries; the panel is already required
            // by ValidateProperties.
            auto plain = [](Runtime::Image* image) {
                if (!image) return;
                image->SetSprite(nullptr);
                image->SetColor(Runtime::Color::White());
            };
            for (const auto& image : lineBreak)
                plain(image.Get());
            plain(spadesBrokenBackground.Get());
        });
}

}  // namespace Tarnwick::Spades
