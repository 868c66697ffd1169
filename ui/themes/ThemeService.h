#pragma once

#include <memory>
#include <string>

#include "runtime/core/Task.h"
#include "ui/themes/ThemeSystemSO.h"

namespace Tarnwick::ThemeSystem {

// The current theme for everything that is dressed by one: registered in the service locator, then
// initialised once by the start-up with the project identifier. Main thread only.
class ThemeService {
public:
    // The resource the theme system is read from.
    static constexpr std::string_view ResourcePath = "ThemeSystem";

    // Loads "ThemeSystem", selects the project's database and default theme and initialises it. A theme
    // system that is missing or does not parse, or a configuration that selects no theme, is logged and
    // the default theme (DefaultTheme.h) is used instead, so the screens always have a theme to draw with.
    Runtime::Task<> Initialize(std::string projectIdentifier);
    // The same over a theme system already in memory (tests, and the launch screen's copy).
    void Initialize(ThemeSystemPtr themeSystem, const std::string& projectIdentifier);

    const ThemeSystemPtr& CurrentThemeSystem() const { return _currentThemeSystem; }
    // The theme system's current theme. Followed rather than fixed when Initialize finished, so that a
    // component made after a theme change wakes up in the new theme, not the one the game started in.
    ThemePtr CurrentTheme() const {
        return _currentThemeSystem && _currentThemeSystem->CurrentTheme() ? _currentThemeSystem->CurrentTheme()
                                                                          : _currentTheme;
    }
    std::shared_ptr<GenericDisplayDataProvider> CurrentDisplayDataProvider() const;

    // Reads the shipped theme system synchronously (the launch screen's set-up, before the service
    // exists); the default theme system when it cannot be read.
    static ThemeSystemPtr LoadShippedThemeSystem(const std::string& text);

private:
    ThemeSystemPtr _currentThemeSystem;
    ThemePtr _currentTheme;
};

}  // namespace Tarnwick::ThemeSystem
