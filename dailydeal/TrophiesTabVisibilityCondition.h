#pragma once

#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
}
namespace Tarnwick::Spades {
class TabSystem;
}

namespace Tarnwick {

// Sits beside the profile screen's tab bar and shows the trophies tab only when the daily calendar is
// on and the player has unlocked it. Decided once, when the screen first shows: a screen opened before
// the unlock keeps the tab hidden until it is opened again. The tab bar makes its buttons when it
// starts, which may come after this component first shows: the decision then waits for them.
class TrophiesTabVisibilityCondition : public Runtime::Component {
public:
    static constexpr std::string_view UnlockedCondition = "dailyCalendarUnlocked";
    static constexpr std::string_view ActiveVariable = "dailyCalendar.active";

    // Set when the view is authored: the tab bar, and an object named as the tab it governs. Either
    // may go with its screen while the decision waits for the bar's buttons.
    Runtime::Ref<Spades::TabSystem> tabSystem;
    Runtime::Ref<Runtime::GameObject> tabToCheck;

    bool IsDailyDealEnabled() const { return _isDailyDealEnabled; }
    bool IsDailyDealUnlocked() const { return _isDailyDealUnlocked; }

protected:
    void Awake() override;
    void OnEnable() override;
    Runtime::Task<> Start() override;

private:
    void Apply();

    bool _isDailyDealEnabled = false;
    bool _isDailyDealUnlocked = false;
    bool _enabledOnce = false;
    bool _waitingForTabs = false;
};

}  // namespace Tarnwick
