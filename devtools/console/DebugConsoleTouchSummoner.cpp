/*
 * Opens the debug console from a long press or a key, and offers handlers that post test events to
 * the running game. The press is followed across frames through touchDownTime and
 * feedbackTriggered: a new press restarts the clock, passing the limit triggers the vibration, and
 * the release opens the popup. The awaitable check is a separate flow, in which listeners of one
 * notification name are added around a first post so that a later post runs a different set.
 */
#include "devtools/console/DebugConsoleTouchSummoner.h"

#include <memory>
#include <string>

#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeague.h"
#include "runtime/core/Awaitables.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Haptics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

// A button already down when the component is made is thus timed from this moment.
DebugConsoleTouchSummoner::DebugConsoleTouchSummoner() : touchDownTime(Runtime::WallClock::Current()->Now()) {}

void DebugConsoleTouchSummoner::DisplayDebugConsole() {
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Warning("The debug console cannot open: no popup manager is running");
        return;
    }
    popups->ShowPopup(PopupType::Window, std::string(PopupName), nullptr, {}, 1.0f).Forget();
}

void DebugConsoleTouchSummoner::Update() {
    if (!DebugManager::IsDebug()) return;
    Runtime::InputSystem& input = Runtime::Input::Current();
    // The key is tested before the mouse returns below, so it works with no button held.
    if (input.GetKeyDown(Runtime::KeyCode::F12)) DisplayDebugConsole();

    const bool began = input.GetMouseButtonDown(0);
    const bool ended = input.GetMouseButtonUp(0);
    if (!began && !ended && !input.GetMouseButton(0)) return;
    const Runtime::DateTime now = Runtime::WallClock::Current()->Now();
    // A press only restarts the clock, so time left from an earlier press never counts toward this
    // one.
    if (began) {
        touchDownTime = now;
        return;
    }
    const Runtime::TimeSpan held = now - touchDownTime;
    // A release opens the console from exactly the limit on: pressed at 10.0 s and lifted at 14.2
    // s gives 4.2 and opens it, lifted at 13.0 s gives 3.0 and leaves at the next check.
    if (ended && held >= targetDuration) {
        feedbackTriggered = false;
        DisplayDebugConsole();
        return;
    }
    if (held < targetDuration) return;
    // The hold now belongs to the console: its release must not also press what lies under it.
    if (Runtime::UiSystem* ui = Runtime::UiSystem::TryCurrent()) ui->Events().CancelClick();
    // Cancelling the click repeats on each further frame of the hold, but the vibration must not.
    // The release that opens the console clears the flag for the next hold.
    if (feedbackTriggered) return;
    Runtime::Haptics::Play(Runtime::HapticImpact::Medium);
    feedbackTriggered = true;
}

void DebugConsoleTouchSummoner::SuperSpadeShortcut() {
    NotificationManager::Post(this, "TestSuperSpadeQueue", GameController::externalContext());
}

void DebugConsoleTouchSummoner::RunCustomEvent() {
    NotificationManager::Post(this, "CustomTest", GameController::externalContext());
}

void DebugConsoleTouchSummoner::OfflineLeagueAddDays() {
    Runtime::PlatformLog::Info("Adding 0.35 days to the current Offline League");
    // AdvanceDays is called on the concrete class, so the interface is cast down. A missing
    // service and another implementation both give null and end in the same warning.
    auto league = std::dynamic_pointer_cast<OfflineLeague>(GameSystems::TryGet<IOfflineLeague>());
    if (!league) {
        Runtime::PlatformLog::Warning("No offline league is running; no days were added");
        return;
    }
    league->AdvanceDays(0.35);
}

void DebugConsoleTouchSummoner::DisplayDebugConsoleAwaitable() { RunAwaitableTest().Forget(); }

// The first post reaches two listeners, and the second of them opens the console with a callback
// that posts the same notification again. By then a third listener exists, which removes the
// listeners during that second round, so the next callback finds none and the loop ends.
Runtime::Task<> DebugConsoleTouchSummoner::RunAwaitableTest() {
    const std::string name(AwaitableTestNotification);
    // Shares the count of _alive while pointing at this component, which lets a component not held
    // by a shared_ptr act as a listener's owner. It does not keep the component itself alive.
    const std::shared_ptr<const DebugConsoleTouchSummoner> owner(_alive, this);
    auto notification = std::make_shared<Notification>(this, name, GameController::externalContext());

    NotificationManager::AddAwaitableListener(owner, name, [](NotificationPtr) -> Runtime::Task<> {
        Runtime::PlatformLog::Info("Pausing for half a second");
        co_await Runtime::Delay(500, Runtime::DelayType::Unscaled);
        Runtime::PlatformLog::Info("Finished Pausing");
    });
    // The posted notification comes in as the parameter, so it lives in the coroutine's own frame.
    NotificationManager::AddAwaitableListener(owner, name, [](NotificationPtr posted) -> Runtime::Task<> {
        Runtime::PlatformLog::Info("Now pushing the Debug Console in half a second");
        co_await Runtime::Delay(500, Runtime::DelayType::Unscaled);
        if (PopupManager* popups = PopupManager::Resolve()) {
            auto show = popups->ShowPopup(PopupType::Window, std::string(PopupName), nullptr,
                                          [posted](const ContextPtr&) {
                                              NotificationManager::PostAwaitableNotification(posted).Forget();
                                          },
                                          1.0f);
            show.Forget();
        }
    });
    // This must be posted and awaited before the third listener is added; otherwise the removal
    // would already run in the first round and the console would not open a second time.
    auto first = NotificationManager::PostAwaitableNotification(notification);
    co_await first;
    // Its captures are used only before its first wait: the removal destroys this very listener.
    const ObserverIdentity identity(this);
    NotificationManager::AddAwaitableListener(owner, name, [identity, name](NotificationPtr) -> Runtime::Task<> {
        Runtime::PlatformLog::Info(
            "This risky attempt to break the loop showcases a difference that doesn't allow the same method of "
            "removal as standard Notifications");
        NotificationManager::RemoveAwaitableListener(identity, name);
        co_await Runtime::Delay(500, Runtime::DelayType::Unscaled);
        Runtime::PlatformLog::Info("Broke the loop!");
    });
}

}  // namespace Tarnwick::Spades
