#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses the game table's felt (the vignette and the four edges) from a ThemeTableSO: the themes the
// cosmetics offer change the felt, never the layout.
class ThemedGameTable : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> tableVignette;
    Runtime::Ref<Runtime::Image> tableTop;
    Runtime::Ref<Runtime::Image> tableBottom;
    Runtime::Ref<Runtime::Image> tableLeft;
    Runtime::Ref<Runtime::Image> tableRight;

    bool ValidateProperties() const {
        return themeObjectIdentifier && tableVignette && tableTop && tableBottom && tableLeft && tableRight;
    }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
