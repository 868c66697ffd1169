/*
 * Dresses the widget part by part from the styles held in one theme object. A part that the object
 * leaves out keeps its earlier look.
 */
#include "ui/themes/ThemedPlayedCardsWidget.h"

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedPlayedCardsWidget::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    // No fallback is passed, so a theme without this object leaves the widget as it was.
    ApplyStyle<ThemePreviouslyPlayedCardsSO>(
        targetTheme, "",
        [&](const ThemePreviouslyPlayedCardsSO& style) {
            if (style.popupFrame) style.popupFrame->SetObjectImage(widgetBorder.Get());
            if (style.headerBackground) style.headerBackground->SetObjectImage(headerBackground.Get());
            if (style.headerFontStyle) style.headerFontStyle->SetTextObjectFont(headerText.Get());
            // Each row list has its own style, which makes the stripes. With three odd rows whose
            // second entry is empty, the first and third are dressed.
            for (const auto& row : oddRowBackgrounds)
                if (style.oddRowBackground && row) style.oddRowBackground->SetObjectImage(row.Get());
            for (const auto& row : evenRowBackgrounds)
                if (style.evenRowBackground && row) style.evenRowBackground->SetObjectImage(row.Get());
        },
        nullptr);
}

}  // namespace Tarnwick::Spades
