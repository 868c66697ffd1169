#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeSO.h"

namespace Tarnwick::Spades {

// The launch screen's look, dressed once at start-up from the theme the launch step selected (before
// the theme service exists); it does not follow later theme changes.
class ThemedLaunchScene : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Image> gameLogo;
    Runtime::Ref<Runtime::Image> boardBackground;
    Runtime::Ref<Runtime::Image> boardTop;
    Runtime::Ref<Runtime::Image> boardBottom;
    Runtime::Ref<Runtime::Image> boardLeft;
    Runtime::Ref<Runtime::Image> boardRight;
    Runtime::Ref<Runtime::Image> overlayImage;
    Runtime::Ref<Runtime::Text> tooltipsText;
    Runtime::Ref<Runtime::Image> progressBarBackground;
    Runtime::Ref<Runtime::Image> progressBarFill;
    Runtime::Ref<Runtime::Image> progressBarFrame;
    ThemeSystem::ThemeIdentifierPtr themeObjectIdentifier;

    bool ValidateProperties() const;
    void InitializeLaunchSceneView(const ThemeSystem::ThemePtr& themeSo) { OnThemeChanged(themeSo); }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme);
};

}  // namespace Tarnwick::Spades
