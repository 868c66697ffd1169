#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses the player profile's statistics page (its line breaks and the broken-spades panel) from a
// ThemePlayerProfileStatsPageSO.
class ThemedPlayerProfileStatsPage : public ThemeSystem::ThemedComponentBase {
public:
    std::vector<Runtime::Ref<Runtime::Image>> lineBreak;
    Runtime::Ref<Runtime::Image> spadesBrokenBackground;

    bool ValidateProperties() const { return themeObjectIdentifier && spadesBrokenBackground && !lineBreak.empty(); }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
