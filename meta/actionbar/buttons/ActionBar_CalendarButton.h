#pragma once

#include <memory>
#include <string>

#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Button;
class GameObject;
class Text;
}  // namespace Runtime

namespace Tarnwick {
class ICalendarService;
class IDailyDealService;
}  // namespace Tarnwick

namespace Tarnwick::Spades {

class ToolTipStyle_ActionBarTooltip;

// The calendar button of the action bar: opens and closes the daily-deal calendar window; in the
// "dailydeal" mode the first tap of a day starts that day's deal instead. While the calendar is locked
// a tap shows how many rounds are left; under the breadcrumb strategy a badge asks for the day's first
// tap.
class ActionBar_CalendarButton : public Runtime::Component {
public:
    static constexpr const char* WindowName = "Popup.DailyDealWindowPopup";
    static constexpr const char* UnlockedCondition = "dailyCalendarUnlocked";
    static constexpr const char* DailyDealMode = "dailydeal";
    static constexpr const char* BreadcrumbStrategy = "breadcrumb";

    std::shared_ptr<ICalendarService> calendarService;
    std::shared_ptr<IDailyDealService> dailyDealService;
    // Template values.
    Runtime::Ref<Runtime::Button> calendarButton;
    Runtime::Ref<Runtime::Text> calendarIconText;
    LocalizedString roundsToUnlockLocKey;
    LocalizedString roundsToUnlockSingularLocKey;
    LocalizedString levelsToUnlockLocKey;
    Runtime::Color lockedStateColour = Runtime::Color(1, 1, 1, 0.4f);
    Runtime::Color unlockedStateColour = Runtime::Color::White();
    float showDuration = 3;
    Runtime::Ref<Runtime::GameObject> breadcrumb;

    bool isAnimating = false;
    Runtime::Ref<ToolTipStyle_ActionBarTooltip> currentTooltip;

    bool IsCalendarUnlocked() const;
    bool IsOpen() const;

    void OnCalendarClicked();
    Runtime::Task<> HandleCalendarWindowOpen();
    Runtime::Task<> ShowDailyDealWindowPopup();
    void ShowUnlockTooltip();
    void CloseTooltip();
    void ResetTooltip();
    void EvaluateBreadcrumbVisibility();
    void ShowBreadcrumb();
    void HideBreadcrumb();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    Runtime::Task<> RunClick();
    void SetBreadcrumb(bool shown);

    Runtime::Subscription _clickSubscription;
    Runtime::Subscription _tooltipClosed;
};

// Names the calendar button of its widget; no behaviour of its own.
class CalendarButtonController : public Runtime::Component {
public:
    Runtime::Ref<ActionBar_CalendarButton> calendarActionButton;
};

}  // namespace Tarnwick::Spades
