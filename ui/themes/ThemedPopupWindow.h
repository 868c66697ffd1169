#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses a window popup's background and border from a ThemePopupWindowSO.
class ThemedPopupWindow : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> windowBackground;
    // May be empty.
    Runtime::Ref<Runtime::Image> windowBorder;

    bool ValidateProperties() const { return themeObjectIdentifier && windowBackground; }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
