#pragma once

#include <functional>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// On the game table, on an object of its own: keeps the Point Doubler's first-use flag
// ("pointDoublerFtueQueued", 1 while queued, kept across restarts) from "SetHandForPointDoubler" (when
// the level unlock is on) until a round-over popup opens as the current standard popup; then it clears
// the flag and removes its own object. Once the Point Doubler has been used it does nothing.
class PointDoublerFtueLifecycleController : public Runtime::Component {
public:
    static constexpr const char* PointDoublerFtueQueued = "pointDoublerFtueQueued";
    static constexpr const char* UsedStatistic = "pointDoublerUsed";
    static constexpr const char* UseLevelUnlockVariable = "pointDoubler.useLevelUnlock";
    static constexpr const char* SetHandNotification = "SetHandForPointDoubler";
    static constexpr const char* PopupOpenedNotification = "PopupOpened";
    static constexpr const char* LogCategory = "PointDoublerFtueLifecycleController";

    // Remote "pointDoubler.useLevelUnlock" (false) unless set.
    std::function<bool()> useLevelUnlockSource;

    static bool IsQueued();

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    bool UseLevelUnlock() const;
    void ObservePopups();
    void OnSetHand(const NotificationPtr& notification);
    void OnPopupOpened(const NotificationPtr& notification);

    bool _observingPopups = false;
};

}  // namespace Tarnwick::Spades
