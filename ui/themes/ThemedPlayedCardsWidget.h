/*
 * Gathers the border, header and row images that a theme change dresses together, and holds the
 * check that keeps all of them undressed until the required ones are set.
 */
#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses the previously-played-cards widget (border, header, striped rows) from a
// ThemePreviouslyPlayedCardsSO.
class ThemedPlayedCardsWidget : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> widgetBorder;
    Runtime::Ref<Runtime::Image> headerBackground;
    Runtime::Ref<Runtime::Text> headerText;
    // The split into odd and even is the template's: the code dresses each list as given and
    // checks no row's position.
    std::vector<Runtime::Ref<Runtime::Image>> oddRowBackgrounds;
    std::vector<Runtime::Ref<Runtime::Image>> evenRowBackgrounds;

    // Both row lists need at least one entry: with odd rows but no even rows, the border and
    // header stay undressed too.
    bool ValidateProperties() const {
        return themeObjectIdentifier && widgetBorder && headerBackground && headerText && !oddRowBackgrounds.empty() &&
               !evenRowBackgrounds.empty();
    }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
