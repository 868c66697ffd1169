#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/Event.h"
#include "ui/themes/ThemesDatabaseSO.h"

namespace Tarnwick::ThemeSystem {

// Every themes database with the per-project configuration that picks the database and the theme;
// the selected theme and the announcement of its changes. Main thread only.
class ThemeSystemSO {
public:
    // Project identifier -> the text of its ThemeSettings (none: the configuration asset is missing).
    std::vector<std::pair<std::string, std::optional<std::string>>> projectConfigs;
    std::vector<ThemesDatabasePtr> themesDBList;

    const std::vector<ThemesDatabasePtr>& ThemesDBList() const { return themesDBList; }
    const ThemesDatabasePtr& CurrentThemesDB() const { return _currentThemesDB; }
    const ThemePtr& CurrentTheme() const { return _currentTheme; }
    // The one place a theme change happens: the same theme again does nothing; another is initialised
    // when it never was, logged, and announced to the subscribers in subscription order before this
    // returns.
    void SetCurrentTheme(ThemePtr theme);

    // Selects the database and theme the project's configuration names; a missing or broken
    // configuration is logged and changes nothing.
    void InitializeThemeSystem(std::string_view projectIdentifier);
    void SetThemeDatabase(std::string_view themeDBName);
    // By name: nothing happens for a name the current database lacks.
    void SetTheme(std::string_view themeName);
    void SetTheme(ThemePtr newTheme) { SetCurrentTheme(std::move(newTheme)); }
    // Indices outside the current database's themes are ignored.
    void SetTheme(int themeIndex);
    int GetThemeIndexByName(std::string_view themeName) const;
    std::vector<std::string> GetThemeNames() const;
    std::vector<ThemePtr> GetThemeObjects() const;
    std::string GetCurrentThemeName() const { return _currentTheme ? _currentTheme->themeName : std::string(); }
    std::shared_ptr<GenericDisplayDataProvider> GetDisplayDataProvider() const;

    Runtime::Event<const ThemePtr&>& OnThemeChanged() { return _onThemeChanged; }

private:
    ThemesDatabasePtr _currentThemesDB;
    ThemePtr _currentTheme;
    Runtime::Event<const ThemePtr&> _onThemeChanged;
};

using ThemeSystemPtr = std::shared_ptr<ThemeSystemSO>;

}  // namespace Tarnwick::ThemeSystem
