/*
 * Opens the calendar through the controller when the window is shown, and records a dismissal when
 * it closes. The view count is read once on waking and later decides whether the tutorial is
 * offered. The popup manager is looked up again on demand if it was not there at first.
 */
#include "dailydeal/window/DailyDealWindowPopup.h"

#include <string>

#include "dailydeal/calendar/CalendarView.h"
#include "dailydeal/window/DailyDealController.h"
#include "foundation/core/GameSystems.h"
#include "rules/values/IStatistics.h"
#include "dailydeal/calendar/CalendarLog.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

void DailyDealWindowPopup::Awake() {
    if (!popupManager) popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    statistics = GameSystems::TryGet<IStatistics>();
    calendarViewCount = statistics ? statistics->GetInt(CalendarView::ViewCountStatistic) : 0;
}

PopupManager* DailyDealWindowPopup::Manager() {
    if (!popupManager) popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    return popupManager.Get();
}

void DailyDealWindowPopup::ShowImpl() {
    PopupBase::ShowImpl();
    onShow.Invoke();
    const ContextPtr& context = CurrentContext();
    // Only the key's presence counts: a result that carries no stamp still hands its context on.
    const bool trigger = context && context->Contains(TriggerStampAnimationKey);
    // The opening runs on as its own task, so the tutorial check below does not wait for it.
    if (DailyDealController* controller = dailyDealController.Get())
        controller->InitCalendar(trigger ? context : nullptr).Forget();
    else
        CalendarLog::Error(std::string(PopupId) + ": the window has no controller to open the calendar");
    // This is the count from Awake, not a fresh reading; with no statistics service it is 0, which
    // counts as a first view. The remote switch must also be on.
    if (calendarViewCount == 0 && CalendarView::RemoteBool(TutorialOnFirstViewVariable, false))
        ShowDailyDealTutorialPopup();
}

Runtime::Task<> DailyDealWindowPopup::Close() {
    // A call made while closing skips the mark and the event but still awaits the base class. Both
    // come before the base close starts, so onClose listeners already find the mark in the
    // context.
    if (!IsClosing()) {
        if (const ContextPtr& context = CurrentContext()) context->Set(PopupDismissedByPlayer, true);
        onClose.Invoke();
    }
    auto closing = PopupBase::Close();
    co_await closing;
}

void DailyDealWindowPopup::ShowDailyDealTutorialPopup() {
    PopupManager* manager = Manager();
    if (!manager) {
        CalendarLog::Error(std::string(PopupId) + ": no popup manager to show " + TutorialPopupId);
        return;
    }
    manager->ShowPopup(PopupType::StandardPopup, TutorialPopupId, nullptr, {}, 1.0f).Forget();
}

void DailyDealWindowPopup::ShowPlayerProfileTrophyCabinet() {
    PopupManager* manager = Manager();
    if (!manager) {
        CalendarLog::Error(std::string(PopupId) + ": no popup manager to show " + ProfilePopupId);
        return;
    }
    manager
        ->ShowPopup(PopupType::StandardPopup, ProfilePopupId, MakeContext({{DefaultTabKey, std::string(TrophiesTab)}}),
                    {}, 1.0f)
        .Forget();
}

}  // namespace Tarnwick::Spades
