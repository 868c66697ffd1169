/*
 * Carries a flag in the key-value store from the notification that sets it to the round-over popup
 * that clears it. `Start` listens for the set notification unless the statistic shows earlier use.
 * Popups are observed only once the flag has been set, either found in the store by `Start` or
 * written by `OnSetHand`. `OnPopupOpened` then clears the flag and destroys the object, and
 * `OnDestroy` drops the subscriptions.
 */
#include "content/tutorial/powerups/PointDoublerFtueLifecycleController.h"

#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "hud/results/RoundOverPopup.h"
#include "rules/values/IStatistics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "table/TableIds.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

bool PointDoublerFtueLifecycleController::IsQueued() {
    return Runtime::KeyValueStore::Shared().GetInt(PointDoublerFtueQueued, 0) == 1;
}

bool PointDoublerFtueLifecycleController::UseLevelUnlock() const {
    // A source that has been set decides alone; the remote configuration is then not consulted.
    if (useLevelUnlockSource) return useLevelUnlockSource();
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    // A configuration that is missing or not ready counts as off, so `OnSetHand` then leaves the
    // flag as it is.
    if (!remote || !remote->IsReady()) return false;
    return remote->GetVariable<bool>(UseLevelUnlockVariable, false);
}

Runtime::Task<> PointDoublerFtueLifecycleController::Start() {
    auto statistics = GameSystems::TryGet<IStatistics>();
    // Without a statistics service the Point Doubler is taken as unused and the flag is still
    // tracked.
    if (statistics && statistics->Get(UsedStatistic) > 0) co_return;
    NotificationManager::AddObserver(SetHandNotification, *this,
                                     [this](const NotificationPtr& notification) { OnSetHand(notification); });
    // Queued in an earlier session: the next round-over popup completes it.
    if (IsQueued()) ObservePopups();
}

void PointDoublerFtueLifecycleController::OnDestroy() { NotificationManager::RemoveObserver(this); }

void PointDoublerFtueLifecycleController::ObservePopups() {
    // The set notification can come more than once; without this guard each one would add another
    // popup observer.
    if (_observingPopups) return;
    _observingPopups = true;
    NotificationManager::AddObserver(PopupOpenedNotification, *this,
                                     [this](const NotificationPtr& notification) { OnPopupOpened(notification); });
}

void PointDoublerFtueLifecycleController::OnSetHand(const NotificationPtr&) {
    if (!UseLevelUnlock()) return;
    Runtime::KeyValueStore::Shared().SetInt(PointDoublerFtueQueued, 1);
    ObservePopups();
}

void PointDoublerFtueLifecycleController::OnPopupOpened(const NotificationPtr& notification) {
    std::string name;
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // returns.
    const ContextPtr& data = notification ? notification->data : nullptr;
    if (!data || !data->TryGetAs("popupName", name) || name != TableIds::Popups::RoundOver) return;
    PopupManager* popups = PopupManager::Resolve();
    PopupBase* current = popups ? popups->GetCurrentPopup(PopupType::StandardPopup).Get() : nullptr;
    // The name alone is not enough: the current standard popup must also really be a
    // `RoundOverPopup`. Otherwise the flag stays at 1 and the observer stays on, so a later
    // round-over popup can still complete it.
    if (current && dynamic_cast<RoundOverPopup*>(current)) {
        Runtime::KeyValueStore::Shared().SetInt(PointDoublerFtueQueued, 0);
        Runtime::Destroy(GetGameObject());
        return;
    }
    const std::string warning = "Round Over Popup is: , cannot show point doubler ftue";
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogWarning(warning, LogCategory);
    else
        Runtime::PlatformLog::Warning(std::string(LogCategory) + ": " + warning);
}

}  // namespace Tarnwick::Spades
