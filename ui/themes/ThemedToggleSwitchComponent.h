#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses an on/off switch (its two tracks, its handle and its texts) from a ThemeToggleSwitchSO.
class ThemedToggleSwitchComponent : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> toggleBackgroundDisabled;
    Runtime::Ref<Runtime::Image> toggleBackgroundEnabled;
    Runtime::Ref<Runtime::Image> toggleHandle;
    Runtime::Ref<Runtime::Text> toggleTitleText;
    // May be empty.
    Runtime::Ref<Runtime::Text> toggleHelpText;

    bool ValidateProperties() const {
        return themeObjectIdentifier && toggleBackgroundDisabled && toggleBackgroundEnabled && toggleHandle &&
               toggleTitleText;
    }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
