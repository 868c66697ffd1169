/*
 * Gets a theme system from the resource text or from the caller, lets it select the project's
 * theme, and puts the default theme in place when a step yields none. The asynchronous Initialize
 * only obtains the system and then hands over to the synchronous one, so both ways in share the
 * same selection and fallback.
 */
#include "ui/themes/ThemeService.h"

#include "foundation/core/ResourcesHelper.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/themes/DefaultTheme.h"
#include "ui/themes/ThemeFileReader.h"

namespace Tarnwick::ThemeSystem {

ThemeSystemPtr ThemeService::LoadShippedThemeSystem(const std::string& text) {
    auto system = ThemeFileReader::ReadThemeSystem(text, ResourcePath, ThemeFileReader::ShippedLoader());
    if (system) return system;
    Runtime::PlatformLog::Error("ThemeService: the theme system cannot be read; the default theme is used");
    return DefaultTheme::CreateThemeSystem();
}

// The identifier is taken by value because it is used after the suspension, when a caller's string
// could be gone.
Runtime::Task<> ThemeService::Initialize(std::string projectIdentifier) {
    auto load = ResourcesHelper::LoadAsync<TextResource>(std::string(ResourcePath));
    const std::shared_ptr<TextResource> resource = co_await load;
    ThemeSystemPtr system;
    if (!resource) {
        Runtime::PlatformLog::Error(
            "ThemeService: the resource \"ThemeSystem\" was not found; the default theme is used");
        system = DefaultTheme::CreateThemeSystem();
    } else {
        system = LoadShippedThemeSystem(resource->Text());
    }
    Initialize(std::move(system), projectIdentifier);
}

void ThemeService::Initialize(ThemeSystemPtr themeSystem, const std::string& projectIdentifier) {
    if (!themeSystem) throw std::invalid_argument("ThemeService::Initialize: no theme system");
    // Stored before the selection, because selecting announces the theme and a subscriber may ask
    // this service for the current one.
    _currentThemeSystem = std::move(themeSystem);
    _currentThemeSystem->InitializeThemeSystem(projectIdentifier);
    // InitializeThemeSystem reports failure only in the log, so a null theme is the sign to look
    // for; a theme that was already selected stays.
    if (!_currentThemeSystem->CurrentTheme()) {
        // Without a theme no screen could be dressed; the palette's theme keeps them drawing.
        Runtime::PlatformLog::Error("ThemeService: the configuration of project " + projectIdentifier +
                                    " selects no theme; the default theme is used");
        _currentThemeSystem->SetTheme(DefaultTheme::Create());
    }
    _currentTheme = _currentThemeSystem->CurrentTheme();
    _currentTheme->Initialize();
}

std::shared_ptr<GenericDisplayDataProvider> ThemeService::CurrentDisplayDataProvider() const {
    return _currentThemeSystem ? _currentThemeSystem->GetDisplayDataProvider() : nullptr;
}

}  // namespace Tarnwick::ThemeSystem
