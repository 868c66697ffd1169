#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses a toast from a ThemeToastPopupSO: its background and gradient keep their own sprites and take
// only the theme's colours.
class ThemedToastPopup : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> popupBackground;
    Runtime::Ref<Runtime::Image> popupBackgroundGradient;
    Runtime::Ref<Runtime::Image> popupBorder;
    Runtime::Ref<Runtime::Text> popupBodyText;

    bool ValidateProperties() const {
        return themeObjectIdentifier && popupBackground && popupBackgroundGradient && popupBorder;
    }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
