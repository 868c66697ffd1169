#pragma once

#include <string>

#include "runtime/core/Subscription.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// One weekday name over the calendar's grid, written in the selected language and in the theme colour
// its identifier names.
class CalendarDayHeaderView : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Text> dayHeaderText;
    Runtime::Color dayHeaderColor = Runtime::Color::Black();
    // The localization key shown ("calendar_Monday_Short" ...).
    std::string targetDay;

    void SetupDay(const std::string& targetDayKey);

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

protected:
    void DoAwakeExecution() override;
    void OnDestroy() override;

private:
    void WriteText();
    bool ResolveColor(const ThemeSystem::ThemePtr& theme);

    bool _created = false;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
