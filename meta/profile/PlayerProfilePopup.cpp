/*
 * Opens the profile in a fixed order: the base popup shows, the experience tray is laid out or
 * hidden, the tab asked for in the context is chosen, and then the show event is raised. The tray
 * depends on a remote variable and takes its figures from the statistics service at that moment.
 * Closing raises the close event before the base popup's own closing work.
 */
#include "meta/profile/PlayerProfilePopup.h"

#include <exception>
#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "meta/xp/XPTrayController.h"
#include "rules/values/IStatistics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "table/GameExternalContext.h"
#include "ui/tabs/themed/TabSystem.h"

namespace Tarnwick::Spades {

namespace {

bool TrayActive() {
    using Dovrekant::Application::Configuration::RemoteConfigService;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote) return false;
    try {
        return remote->GetVariable<bool>(std::string(PlayerProfilePopup::XPTrayVariable), false);
    } catch (const std::exception&) {
        return false;  // read before the configuration is ready: the plain profile
    }
}

}  // namespace

void PlayerProfilePopup::ShowImpl() {
    PopupBase::ShowImpl();
    InitBar();
    // The tab is optional: without a context or the key the tab system is left alone. A value of
    // the wrong type is caught here, so the show event below is still raised.
    if (const ContextPtr& context = CurrentContext()) {
        std::string tab;
        try {
            if (context->TryGetAs(DefaultTabKey, tab))
                if (auto* tabs = tabSystem.Get()) tabs->SetDefaultTab(tab);
        } catch (const std::exception& error) {
            Runtime::PlatformLog::Error(std::string(PopupId) + ": \"showDefaultTab\" is not a text (" + error.what() + ")");
        }
    }
    onShow.Invoke();
}

// The tabs' area is resized even when the tray reference is empty. Without a statistics service
// the tray is shown but its level and experience are not written.
void PlayerProfilePopup::InitBar() {
    XPTrayController* tray = _xpTrayController.Get();
    if (!TrayActive()) {
        if (tray) tray->GetGameObject().SetActive(false);
        return;
    }
    if (Runtime::RectTransform* area = content.Get()) {
        Runtime::Vector2 min = area->OffsetMin(), max = area->OffsetMax();
        // Just the vertical offsets change, to -100 and -50 with the default margins; the
        // horizontal ones are written back as read.
        min.y = xpTrayMarginBottom;
        max.y = xpTrayMarginTop;
        area->SetOffsetMin(min);
        area->SetOffsetMax(max);
    }
    if (!tray) return;
    tray->GetGameObject().SetActive(true);
    _statistics = GameSystems::TryGet<IStatistics>();
    if (!_statistics) return;
    const std::int64_t level = _statistics->Get(XPTrayController::LevelStatistic);
    const std::int64_t experience = _statistics->Get(XPTrayController::ExperienceStatistic);
    const std::int64_t limit = _statistics->GetLimit(XPTrayController::ExperienceStatistic, *GameExternalContext());
    tray->SetLevelText(level);
    tray->SetXP(experience, limit);
}

void PlayerProfilePopup::ClosePopup() {
    if (!IsClosing()) CloseAsVoid();
}

Runtime::Task<> PlayerProfilePopup::Close() {
    // Tested before the base close starts, so a second call while closing does not raise the event
    // again.
    if (!IsClosing()) onClose.Invoke();
    co_await PopupBase::Close();
}

}  // namespace Tarnwick::Spades
