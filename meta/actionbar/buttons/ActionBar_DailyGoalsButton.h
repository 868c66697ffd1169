#pragma once

#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
}

namespace Tarnwick::Spades {

// The daily-goals button of the action bar: opens and closes the daily-goals window.
class ActionBar_DailyGoalsButton : public Runtime::Component {
public:
    static constexpr const char* WindowName = "Popup.DailyGoalsWindowPopup";

    Runtime::Ref<Runtime::Button> dailyGoalsButton;  // template value
    // Held only while the window closes.
    bool isAnimating = false;

    bool IsOpen() const;
    void OnDailyGoalsClicked();
    Runtime::Task<> HandleDailyGoalsWindowOpen();
    Runtime::Task<> ShowDailyGoalsPopup();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Runtime::Subscription _clickSubscription;
};

}  // namespace Tarnwick::Spades
