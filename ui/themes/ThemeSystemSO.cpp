/*
 * Turns a project identifier into a current theme: the identifier finds a configuration text, the
 * text names a database and a theme, and the theme is looked up in that database. The database
 * must be chosen first, since lookups by name or index search only the current one. Every
 * selection ends in SetCurrentTheme, which stores the theme and tells the subscribers.
 */
#include "ui/themes/ThemeSystemSO.h"

#include "runtime/platform/PlatformLog.h"
#include "ui/themes/ThemeSettings.h"

namespace Tarnwick::ThemeSystem {

// Null is accepted: it clears the theme, and subscribers are told with a null pointer.
void ThemeSystemSO::SetCurrentTheme(ThemePtr theme) {
    if (theme == _currentTheme) return;
    // A theme picked after start-up (the debug selector) has never been looked into yet.
    if (theme && !theme->IsInitialized()) theme->Initialize();
    _currentTheme = std::move(theme);
    Runtime::PlatformLog::Info("ThemeSystemSO: Theme  changed to " + GetCurrentThemeName());
    // A subscriber may change the theme from within its handler, which reassigns _currentTheme.
    // The copy keeps this round's theme alive and the same for the remaining subscribers.
    const ThemePtr announced = _currentTheme;
    _onThemeChanged.Invoke(announced);
}

void ThemeSystemSO::InitializeThemeSystem(std::string_view projectIdentifier) {
    const std::string identifier(projectIdentifier);
    const std::optional<std::string>* config = nullptr;
    for (const auto& [project, text] : projectConfigs) {
        if (project == identifier) {
            // The first entry wins if a project is listed twice.
            config = &text;
            break;
        }
    }
    if (!config) {
        Runtime::PlatformLog::Error("Project identifier " + identifier + " not found in projectConfigs dictionary.");
        return;
    }
    if (!config->has_value()) {
        Runtime::PlatformLog::Error("No config found for project: " + identifier);
        return;
    }
    const auto settings = ThemeSettings::Parse(**config);
    if (!settings) {
        Runtime::PlatformLog::Error("Failed to parse Project Config JSON");
        return;
    }
    Runtime::PlatformLog::Info("Setting Project Config : " + settings->DefaultTheme.value_or(""));
    // The views point into temporary strings that last only until each call returns, so the callee
    // must not keep them.
    SetThemeDatabase(settings->ThemeDB.value_or(""));
    SetTheme(std::string_view(settings->DefaultTheme.value_or("")));
}

void ThemeSystemSO::SetThemeDatabase(std::string_view themeDBName) {
    // Cleared before the search, so an unknown name leaves no database selected and later choices
    // by name or index do nothing. The current theme itself is not touched.
    _currentThemesDB = nullptr;
    for (const auto& database : themesDBList) {
        if (database && database->assetName == themeDBName) {
            _currentThemesDB = database;
            return;
        }
    }
}

void ThemeSystemSO::SetTheme(std::string_view themeName) {
    if (!_currentThemesDB) return;
    for (const auto& theme : _currentThemesDB->themesList) {
        if (theme && theme->themeName == themeName) {
            SetCurrentTheme(theme);
            return;
        }
    }
}

void ThemeSystemSO::SetTheme(int themeIndex) {
    // The sign is checked before the cast, which would turn -1 into a huge index. With three
    // themes, 0 to 2 are accepted, while -1 and 3 are ignored.
    if (!_currentThemesDB || themeIndex < 0) return;
    const auto index = static_cast<std::size_t>(themeIndex);
    if (index >= _currentThemesDB->themesList.size()) return;
    SetCurrentTheme(_currentThemesDB->themesList[index]);
}

int ThemeSystemSO::GetThemeIndexByName(std::string_view themeName) const {
    if (!_currentThemesDB) return -1;
    const auto& themes = _currentThemesDB->themesList;
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i] && themes[i]->themeName == themeName) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> ThemeSystemSO::GetThemeNames() const {
    std::vector<std::string> names;
    if (!_currentThemesDB) return names;
    // A null entry yields an empty name instead of being skipped, so positions in the result match
    // the indices SetTheme takes.
    for (const auto& theme : _currentThemesDB->themesList)
        names.push_back(theme ? theme->themeName : std::string());
    return names;
}

std::vector<ThemePtr> ThemeSystemSO::GetThemeObjects() const {
    return _currentThemesDB ? _currentThemesDB->themesList : std::vector<ThemePtr>{};
}

std::shared_ptr<GenericDisplayDataProvider> ThemeSystemSO::GetDisplayDataProvider() const {
    return _currentThemesDB ? _currentThemesDB->displayDataProvider : nullptr;
}

}  // namespace Tarnwick::ThemeSystem
