#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

namespace Tarnwick::Spades {

// The debug console's gesture: in debug mode, the first touch (the mouse's left button) held for four
// seconds of wall-clock time gives one vibration, and lifting it after that opens the console. From
// the moment the hold passes four seconds, its release no longer clicks what lies under it. F12 opens
// the console too. Outside debug mode it does nothing.
class DebugConsoleTouchSummoner : public Runtime::Component {
public:
    static constexpr std::string_view PopupName = "Popup.DebugConsole";
    static constexpr std::string_view AwaitableTestNotification = "debugTestSummoner";

    Runtime::DateTime touchDownTime;
    Runtime::TimeSpan targetDuration = Runtime::TimeSpan::FromSeconds(4);
    bool feedbackTriggered = false;

    DebugConsoleTouchSummoner();

    // Shows the console; the show is not awaited.
    static void DisplayDebugConsole();
    // The awaitable-notification check: opens the console twice through listeners of
    // "debugTestSummoner", the second time from the first console's close, then removes them.
    void DisplayDebugConsoleAwaitable();
    void SuperSpadeShortcut();
    void RunCustomEvent();
    void OfflineLeagueAddDays();

protected:
    void Update() override;

private:
    Runtime::Task<> RunAwaitableTest();
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades
