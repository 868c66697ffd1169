#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"
#include "ui/widgets/switches/SwitchTextToggle.h"

namespace Tarnwick::Spades {

// Dresses a two-option text switch (its track, its sliding highlight, its labels and texts) from a
// ThemeToggleOptionSO.
class ThemedToggleOptionComponent : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<SwitchTextToggle> switchTextToggle;
    Runtime::Ref<Runtime::Image> toggleBackground;
    Runtime::Ref<Runtime::Image> handleBackground;
    Runtime::Ref<Runtime::Text> toggleTitleText;
    // May be empty.
    Runtime::Ref<Runtime::Text> toggleHelpText;

    bool ValidateProperties() const {
        return themeObjectIdentifier && switchTextToggle && toggleBackground && handleBackground && toggleTitleText;
    }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
