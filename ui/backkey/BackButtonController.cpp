/*
 * Handles the back key by polling it every frame. Start waits for the remote switch, and until
 * that is known Update ignores the key. An accepted press closes the gate, starts the cooldown
 * that reopens it, and goes to Trigger, which closes the last popup or asks about leaving. The
 * tutorial notices flip a separate flag, so they never alter the remote switch. Quitting happens
 * only in the dialog's close callback, after the confirm button has set a shared flag.
 */
#include "ui/backkey/BackButtonController.h"

#include <chrono>
#include <memory>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "ui/buttons/StandardButtonStyle.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

// Removes one leading "Popup." and returns other names unchanged. The result is a view into the
// caller's text, so it must not outlive it.
std::string_view WithoutPrefix(std::string_view name) {
    if (name.starts_with(BackButtonController::PopupNamePrefix))
        name.remove_prefix(BackButtonController::PopupNamePrefix.size());
    return name;
}

// Without a running frame loop there is nothing to quit, and the request is dropped.
void QuitThroughFrameLoop() {
    if (Runtime::FrameLoop* loop = Runtime::FrameLoop::TryCurrent()) loop->RequestQuit();
}

}  // namespace

// Both sides lose the prefix, so the entry "GameOverPopup" matches a popup named
// "Popup.GameOverPopup", and "Popup.FTUEOptInPopup" matches "FTUEOptInPopup". The rest must be
// equal, including case.
bool BackButtonController::IsExcluded(std::string_view popupName) const {
    const std::string_view bare = WithoutPrefix(popupName);
    for (const std::string& entry : exclusionList)
        if (WithoutPrefix(entry) == bare) return true;
    return false;
}

void BackButtonController::Awake() {
    _popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    // Assigns the whole list, so entries added before Awake are lost; changes have to come after
    // it.
    exclusionList = {"LoadingWidget",
                     "CarouselBidPopup",
                     "GameOverPopup",
                     "NilBidConfirmationPopup",
                     "PartnerNilBidConfirmationPopup",
                     "RoundOverPopup",
                     "UsernameSelection",
                     "VersionUpdatePopup",
                     "Popup.FTUEOptInPopup"};
    // The overlay only suspends the back key: a key the remote switch left off stays off when the
    // overlay goes.
    NotificationManager::AddObserver(TutorialOverlayEnabledNotification, *this,
                                     [this](const NotificationPtr&) { _suspendedByTutorial = true; });
    NotificationManager::AddObserver(TutorialOverlayDisabledNotification, *this,
                                     [this](const NotificationPtr&) { _suspendedByTutorial = false; });
}

Runtime::Task<> BackButtonController::Start() {
    // An injected source wins and is copied here, so replacing it after this point has no effect.
    RemoteSwitchSource source = _remoteSwitchSource;
    if (!source) {
        auto remote = GameSystems::TryGet<RemoteConfigService>();
        if (!remote) {
            Runtime::PlatformLog::Error("BackButtonController on '" + GetGameObject().Name() +
                                        "': no RemoteConfigService is registered, the back key stays off");
            co_return;
        }
        // An empty result means "not ready, ask again", while false means "ready and off". Keeping
        // them apart stops a slow configuration from being taken for a disabled key.
        source = [remote]() -> std::optional<bool> {
            if (!remote->IsReady()) return std::nullopt;
            return remote->GetVariable<bool>(RemoteSwitchName, false);
        };
    }
    // Read once, as soon as it can be: a later remote update does not switch the key on or off.
    std::optional<bool> active = source();
    // Asks again once a frame, with no time limit. A source that is ready at once skips the loop.
    while (!active) {
        auto next = Runtime::NextFrame();
        co_await next;
        active = source();
    }
    _remoteSwitch = *active;
}

void BackButtonController::OnDestroy() {
    // The observers capture this controller, so they must be removed before it goes.
    NotificationManager::RemoveObserver(this);
}

void BackButtonController::Update() {
    // GetKey reports a held key, not just the first frame of a press, so the gate sets the rate.
    // With a delay of 0.5, a key held for 1.2 seconds is handled at about 0, 0.5 and 1.0 seconds.
    if (!IsFeatureAvailable() || !_canPressBackButton || !Runtime::Input::GetKey(Runtime::KeyCode::Escape)) return;
    _canPressBackButton = false;
    // Started before the press is handled, so that a failing press cannot leave the key dead.
    RunCooldown().Forget();
    Trigger();
}

Runtime::Task<> BackButtonController::RunCooldown() {
    // The delay is read as the cooldown begins, so a changed backButtonDelay applies from the next
    // press.
    auto wait = Runtime::Delay(std::chrono::duration<float>(backButtonDelay));
    co_await wait;
    _canPressBackButton = true;
}

bool BackButtonController::TutorialPointerShown() {
    auto pointers = GameSystems::TryGet<IUIPointerManager>();
    return pointers && pointers->PointersSpawned() > 0;
}

PopupManager* BackButtonController::Manager() {
    // Tried again while the reference is empty, which covers a manager registered after this
    // controller's Awake or one that has been replaced.
    if (!_popupManager) _popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    return _popupManager.Get();
}

void BackButtonController::Trigger() {
    // A press made while tutorial pointers are on screen is swallowed, yet it still uses up the
    // cooldown.
    if (TutorialPointerShown()) return;
    PopupManager* manager = Manager();
    if (!manager) {
        Runtime::PlatformLog::Error("BackButtonController on '" + GetGameObject().Name() +
                                    "': no PopupManager is registered, the back key does nothing");
        return;
    }
    Runtime::Ref<PopupBase> last = manager->GetLastPopup();
    if (!last) {
        ShowLeaveGameConfirmation();
        return;
    }
    // An excluded popup on top blocks the key completely: nothing beneath it is closed and no
    // leave question appears.
    if (IsExcluded(last->GetGameObject().Name())) return;
    last->CloseAsVoid();
}

void BackButtonController::ShowLeaveGameConfirmation() {
    using ButtonDefinition = GenericDialogPopup::ButtonDefinition;
    // Shared by the confirm button, which sets it, and the close callback, which reads it. Both
    // can outlive this call, so a local variable would not do. Closing the dialog in another way
    // leaves it false and the game goes on.
    auto restartConfirmed = std::make_shared<bool>(false);
    // The cancelling button carries the primary look here, unlike the game's other confirmations: leaving
    // is the choice that should take a second look.
    GenericDialogPopup::ButtonDefinitions buttons{
        ButtonDefinition(StandardButtonStyle::Confirm, cancelLocKey),
        ButtonDefinition(StandardButtonStyle::Neutral, confirmLocKey, [restartConfirmed] { *restartConfirmed = true; }),
    };
    ContextPtr context = GenericDialogPopup::ContextHelper::CreatePopupContext(
        leaveGameTitleLocKey, leaveGameSubTitleLocKey, "iconWarning", {}, {}, std::move(buttons));
    // The callback may run after this controller is gone: it holds what it needs by value.
    QuitApplication quit = _quitApplication ? _quitApplication : QuitApplication(QuitThroughFrameLoop);
    PopupCloseCallback onClose = [restartConfirmed, quit](const ContextPtr&) {
        if (*restartConfirmed) quit();
    };
    // Trigger has already made sure a manager exists, which is why the result is used unchecked;
    // another caller would have to do the same. The task is not awaited, as the answer arrives
    // through onClose.
    Manager()
        ->ShowPopup(PopupType::PriorityPopup, GenericDialogPopup::PopupName, std::move(context), std::move(onClose), 1.0f)
        .Forget();
}

}  // namespace Tarnwick::Spades
