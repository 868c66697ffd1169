#include "dailydeal/TrophiesTabVisibilityCondition.h"

#include <exception>
#include <memory>
#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "table/GameController.h"
#include "ui/tabs/themed/TabSystem.h"

namespace Tarnwick {

void TrophiesTabVisibilityCondition::Awake() {
    // Read once: a missing service or a configuration not yet ready keeps the tab hidden, the safe side
    // for a feature that is off by default.
    try {
        auto remote = GameSystems::TryGet<Dovrekant::Application::Configuration::RemoteConfigService>();
        if (remote && remote->IsReady())
            _isDailyDealEnabled = remote->GetVariable<bool>(std::string(ActiveVariable), false);
        auto conditions = GameSystems::TryGet<IConditionSystem>();
        if (conditions)
            _isDailyDealUnlocked = conditions->Evaluate(UnlockedCondition, *Spades::GameController::externalContext());
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("TrophiesTabVisibilityCondition: ") + e.what());
    }
}

void TrophiesTabVisibilityCondition::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (!tabSystem || !tabToCheck) {
        Runtime::PlatformLog::Error("TrophiesTabVisibilityCondition on " + GetGameObject().Name() +
                                    " has no tab bar or no tab to check");
        return;
    }
    // Hiding a button that does not exist yet would leave the tab to show once the bar is built.
    if (tabSystem->TabButtonContents().empty())
        _waitingForTabs = true;
    else
        Apply();
}

Runtime::Task<> TrophiesTabVisibilityCondition::Start() {
    if (!_waitingForTabs) co_return;
    // A tab bar started before this component has its buttons now; one that starts in the same frame
    // after it has them by the next frame.
    if (tabSystem && tabSystem->TabButtonContents().empty()) {
        auto frame = Runtime::NextFrame();
        co_await frame;
    }
    _waitingForTabs = false;
    // A screen closed meanwhile leaves nothing to decide.
    if (!tabSystem || !tabToCheck) co_return;
    Apply();
}

void TrophiesTabVisibilityCondition::Apply() {
    if (_isDailyDealEnabled && _isDailyDealUnlocked)
        tabSystem->EnableTab(tabToCheck->Name());
    else
        tabSystem->DisableTab(tabToCheck->Name());
}

}  // namespace Tarnwick
