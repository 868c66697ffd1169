/*
 * Fills the daily-goals window when it is shown: each card made from the template gets its number
 * and the star target, and then onShow is raised, which also sets the timer text. Closing raises
 * onClose before the base class closes the popup.
 */
#include "meta/dailygoals/DailyGoalsWindowPopup.h"

#include <exception>

#include "meta/dailygoals/DailyGoalWidgetView.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/TemplateRegistry.h"

namespace Tarnwick::Spades {

void DailyGoalsWindowPopup::Awake() {
    // A manager assigned beforehand is kept.
    if (!popupManager) popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
}

void DailyGoalsWindowPopup::ShowImpl() {
    PopupBase::ShowImpl();
    if (!goalWidgetView.empty()) {
        const Runtime::TemplateRegistry& templates = Runtime::AssetSystem::Current().Templates();
        for (int number = 1; number <= GoalCount; ++number) {
            Runtime::GameObject& card = templates.Instantiate(goalWidgetView, goalWidgetsParent.Get());
            // A card without the view is logged and stays in the grid, and the loop goes on.
            if (auto* view = card.GetComponent<DailyGoalWidgetView>())
                view->SetupWidgetView(number, starAttractorTransform.Get());
            else
                Runtime::PlatformLog::Error(std::string(PopupId) + ": the goal card '" + goalWidgetView +
                                            "' has no DailyGoalWidgetView");
        }
    }
    onShow.Invoke();
}

Runtime::Task<> DailyGoalsWindowPopup::Close() {
    // A repeated call during closing skips the event but still awaits the base close.
    if (!IsClosing()) onClose.Invoke();
    co_await PopupBase::Close();
}

void DailyGoalsWindowPopup::ShowDailyGoalsTutorialPopup() {
    PopupManager* manager = popupManager.Get();
    // Looks again, in case no manager was found in Awake or the stored one is gone.
    if (!manager) manager = PopupManager::Resolve();
    if (!manager) {
        Runtime::PlatformLog::Error(std::string(PopupId) + ": no popup manager to show " +
                                    std::string(TutorialPopupId));
        return;
    }
    manager->ShowPopup(PopupType::StandardPopup, std::string(TutorialPopupId), nullptr, {}, 1.0f).Forget();
}

}  // namespace Tarnwick::Spades
