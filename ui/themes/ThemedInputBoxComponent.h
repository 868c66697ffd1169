#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses an input box (its background and its text) from a ThemeInputBoxSO.
class ThemedInputBoxComponent : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> inputBoxImage;
    Runtime::Ref<Runtime::Text> inputBoxText;

    bool ValidateProperties() const { return themeObjectIdentifier && inputBoxImage && inputBoxText; }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
