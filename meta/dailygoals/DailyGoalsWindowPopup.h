#pragma once

#include <string>
#include <string_view>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

// The daily-goals window: four numbered goal cards, built anew at every opening, and a way to the
// daily-goals tutorial. The window is destroyed when it closes, and its cards with it.
class DailyGoalsWindowPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.DailyGoalsWindowPopup";
    static constexpr std::string_view TutorialPopupId = "Popup.DailyGoalsTutorial";
    static constexpr int GoalCount = 4;

    // --- Template values ---
    // The id of the goal card's template; empty builds no cards.
    std::string goalWidgetView;
    Runtime::Ref<Runtime::GameObject> goalWidgetsParent;
    RectRef starAttractorTransform;
    Runtime::Event<> onShow;
    Runtime::Event<> onClose;

    Runtime::Ref<PopupManager> popupManager;

    Runtime::Task<> Close() override;
    // Opens the tutorial over the window without waiting for it.
    void ShowDailyGoalsTutorialPopup();

protected:
    void Awake() override;
    void ShowImpl() override;
};

}  // namespace Tarnwick::Spades
