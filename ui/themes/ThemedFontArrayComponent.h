#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses several texts from one ThemeFontSO; empty entries are skipped.
class ThemedFontArrayComponent : public ThemeSystem::ThemedComponentBase {
public:
    std::vector<Runtime::Ref<Runtime::Text>> texts;

    bool ValidateProperties() const { return themeObjectIdentifier && !texts.empty(); }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
