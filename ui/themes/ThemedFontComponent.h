/*
 * Holds the text that a theme change gives its font, and the check that has to pass first.
 */
#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses one text from a ThemeFontSO.
class ThemedFontComponent : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Text> text;

    // Without both an identifier and a text, a theme change does nothing.
    bool ValidateProperties() const { return themeObjectIdentifier && text; }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
