#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses a button (its background image and label) from a ThemeButtonSO; a button that is not
// interactable shows the theme's disabled label font.
class ThemedButtonComponent : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Button> buttonObject;
    Runtime::Ref<Runtime::Image> buttonBackground;
    // May be empty.
    Runtime::Ref<Runtime::Text> buttonText;

    bool ValidateProperties() const { return themeObjectIdentifier && buttonObject && buttonBackground; }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
