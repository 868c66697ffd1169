#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Tarnwick {
class IStatistics;
}

namespace Tarnwick::Spades {

class DailyDealController;
class PopupManager;

// The daily-deal window: the calendar with its footer over the table, opened by the action bar's
// calendar button, after a deal's result and at a new session. Shown with a context holding
// "triggerStampAnimation" (its presence is what counts) it lands the context's stamp. Closed by the
// player it writes "dismissedByPlayer" into its context, which ends a deal the result left open.
class DailyDealWindowPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.DailyDealWindowPopup";
    static constexpr const char* PopupDismissedByPlayer = "dismissedByPlayer";
    static constexpr const char* TriggerStampAnimationKey = "triggerStampAnimation";
    static constexpr const char* TutorialPopupId = "Popup.DailyDealTutorial";
    static constexpr const char* TutorialOnFirstViewVariable = "dailyDeal.showTutorialOnFirstCalendarView";
    static constexpr const char* ProfilePopupId = "Popup.PlayerProfilePopup";
    static constexpr const char* DefaultTabKey = "showDefaultTab";
    static constexpr const char* TrophiesTab = "Trophies";

    Runtime::Event<> onShow;
    Runtime::Event<> onClose;
    Runtime::Ref<DailyDealController> dailyDealController;
    Runtime::Ref<PopupManager> popupManager;
    // The statistic "calendarViewCount" when the window was made.
    std::int32_t calendarViewCount = 0;

    Runtime::Task<> Close() override;
    void ShowDailyDealTutorialPopup();
    void ShowPlayerProfileTrophyCabinet();

protected:
    void Awake() override;
    void ShowImpl() override;

private:
    PopupManager* Manager();

    std::shared_ptr<IStatistics> statistics;
};

}  // namespace Tarnwick::Spades
