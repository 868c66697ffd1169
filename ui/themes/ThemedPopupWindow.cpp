/*
 * Dresses a window's background and its optional border from one theme object, or clears their
 * sprites when the theme lacks it.
 */
#include "ui/themes/ThemedPopupWindow.h"

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedPopupWindow::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    // The message is built before ApplyStyle tests the theme for null, so the asset name is read
    // only from a theme that exists.
    ApplyStyle<ThemePopupWindowSO>(
        targetTheme, "Theme object not found in theme: " + (targetTheme ? targetTheme->assetName : std::string()),
        [&](const ThemePopupWindowSO& style) {
            if (style.windowBackground) style.windowBackground->SetObjectImage(windowBackground.Get());
            if (style.windowBorder && windowBorder) style.windowBorder->SetObjectImage(windowBorder.Get());
        },
        [&] {
            windowBackground->SetSprite(nullptr);
            if (windowBorder) windowBorder->SetSprite(nullptr);
        });
}

}  // namespace Tarnwick::Spades
