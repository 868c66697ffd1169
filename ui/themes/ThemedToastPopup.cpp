/*
 * Dresses a toast part by part from one theme object, and falls back to cleared sprites and the
 * theme's fallback font when the theme lacks it.
 */
#include "ui/themes/ThemedToastPopup.h"

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedToastPopup::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    ApplyStyle<ThemeToastPopupSO>(
        targetTheme, "ThemedToastPopup: Failed to retrieve theme object",
        [&](const ThemeToastPopupSO& style) {
            // A style without this part skips the call, so the background keeps its earlier
            // colour.
            if (style.popupBackground) style.popupBackground->SetImageColor(popupBackground.Get());
            if (style.popupBackgroundGradient)
                style.popupBackgroundGradient->SetImageColor(popupBackgroundGradient.Get());
            if (style.popupBorder) style.popupBorder->SetObjectImage(popupBorder.Get());
            if (style.popupBodyText && popupBodyText) style.popupBodyText->SetTextObjectFont(popupBodyText.Get());
        },
        [&] {
            popupBackground->SetSprite(nullptr);
            popupBackgroundGradient->SetSprite(nullptr);
            popupBorder->SetSprite(nullptr);
            // The body text is optional, so both paths test it. The raw font pointer holds for the
            // call because the temporary that FallbackFont returns lives until ApplyFont is done.
            if (popupBodyText) ThemeAssets::ApplyFont(*popupBodyText, FallbackFont(*targetTheme).get());
        });
}

}  // namespace Tarnwick::Spades
