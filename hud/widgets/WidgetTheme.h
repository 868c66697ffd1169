#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "runtime/core/Subscription.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Image.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeSO.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeStyleObjects.h"

namespace Tarnwick::Spades::WidgetTheme {

// Paints a widget's background from the theme: a themed image gives sprite and colour as it says, a
// themed colour tints the sprite the template drew. An identifier the theme lacks is logged with the
// widget's name and leaves the image as it was.
inline void PaintBackground(const ThemeSystem::ThemeSO& theme, const ThemeSystem::ThemeIdentifierSO& identifier,
                            Runtime::Image& image, const std::string& owner) {
    try {
        if (auto themed = theme.GetIdentifierObject<ThemeSystem::ThemeImageSO>(identifier)) {
            themed->SetObjectImage(&image);
            return;
        }
        if (auto colour = theme.GetIdentifierObject<ThemeSystem::ThemeColorSO>(identifier)) {
            colour->SetImageColor(&image);
            return;
        }
        Runtime::PlatformLog::Error(owner + ": the theme's \"" + identifier.Name() +
                                    "\" is neither an image nor a colour; the background stays as it is");
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        Runtime::PlatformLog::Error(owner + ": the theme has no \"" + identifier.Name() +
                                    "\"; the background stays as it is");
    }
}

// A widget's tie to the theme service: the current theme when it connects, then every theme the theme
// system changes to, until the link is dropped. Without a theme service the widget keeps its template's
// look.
class Link {
public:
    using Callback = std::function<void(const ThemeSystem::ThemePtr&)>;

    void Connect(Callback onThemeChanged) {
        _service = GameSystems::TryGet<ThemeSystem::ThemeService>();
        if (!_service) return;
        if (const auto& system = _service->CurrentThemeSystem())
            _changed = system->OnThemeChanged().Subscribe(onThemeChanged);
        onThemeChanged(_service->CurrentTheme());
    }
    void Disconnect() { _changed = Runtime::Subscription(); }

    bool HasThemeSystem() const { return _service && _service->CurrentThemeSystem(); }
    ThemeSystem::ThemePtr Current() const { return _service ? _service->CurrentTheme() : nullptr; }

private:
    std::shared_ptr<ThemeSystem::ThemeService> _service;
    Runtime::Subscription _changed;
};

}  // namespace Tarnwick::Spades::WidgetTheme
