#pragma once

#include <string_view>

#include "ui/themes/ThemeSO.h"
#include "ui/themes/ThemeSystemSO.h"

namespace Tarnwick::ThemeSystem {

// The theme built in code from the palette (ui/style/UiPalette.h): every identifier of ThemeIdentifiers
// filed, drawn from shapes. Theme files build on it, and it is what the game shows when the shipped
// themes cannot be read. Main thread only (its sprites are textures).
class DefaultTheme {
public:
    static constexpr std::string_view ThemeName = "Default";
    static constexpr std::string_view DatabaseName = "DefaultThemesDB";
    // The project the game starts up as.
    static constexpr std::string_view ProjectIdentifier = "Sallowmere";

    // A new theme on every call (its style objects are new too).
    static ThemePtr Create();
    // A theme system whose one database holds the default theme, configured for ProjectIdentifier.
    static ThemeSystemPtr CreateThemeSystem();
};

}  // namespace Tarnwick::ThemeSystem
