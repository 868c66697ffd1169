/*
 * Styles a row once on waking, setting its title, background and value colour, and restyles the
 * background when the theme changes. Both paths go through ApplyBackground; the value's text is
 * not written here.
 */
#include "meta/profile/PlayerStatComponent.h"

#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeStyleObjects.h"

namespace Tarnwick::Spades {

void PlayerStatComponent::DoAwakeExecution() {
    if (statTitle)
        if (auto* title = statTitleText.Get()) title->SetText(statTitle->GetLocalizedString());
    if (_themeService) ApplyBackground(_themeService->CurrentTheme());
    if (auto* value = statValueText.Get()) {
        switch (rowValueType) {
            case StatValueType::Positive: value->SetColor(positiveColor); break;
            case StatValueType::Negative: value->SetColor(negativeColor); break;
            // Neutral and any unlisted number take the neutral colour.
            default: value->SetColor(neutralColor); break;
        }
    }
}

void PlayerStatComponent::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    // The first theme arrives before the row's own step; only later changes re-skin here.
    if (!CurrentThemeSystem() || !backgroundImage || !oddRowBackground || !evenRowBackground) return;
    ApplyBackground(targetTheme);
}

// Blank rows need no theme, so they are settled before the theme is tested. They lose their sprite
// and their alpha goes to 0, while red, green and blue stay.
void PlayerStatComponent::ApplyBackground(const ThemeSystem::ThemePtr& theme) {
    Runtime::Image* image = backgroundImage.Get();
    if (!image) return;
    if (rowBackgroundType == StatRowBackground::Blank) {
        image->SetSprite(nullptr);
        Runtime::Color clear = image->GetColor();
        clear.a = 0;
        image->SetColor(clear);
        return;
    }
    // Light rows use the odd-row identifier and the remaining kind, Dark, the even-row one. A
    // missing theme, identifier or style leaves the image unchanged.
    const ThemeSystem::ThemeIdentifierPtr& identifier =
        rowBackgroundType == StatRowBackground::Light ? oddRowBackground : evenRowBackground;
    if (!theme || !identifier) return;
    try {
        if (auto style = theme->GetIdentifierObject<ThemeSystem::ThemeImageSO>(*identifier)) style->SetObjectImage(image);
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        // A theme without row stripes keeps the template's background.
    }
}

}  // namespace Tarnwick::Spades
