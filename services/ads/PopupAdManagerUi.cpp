#include "services/ads/PopupAdManagerUi.h"

#include <memory>

#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/loading/LoadingWidgetManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupType.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace Tarnwick::Ads {

void PopupAdManagerUi::ShowLoadingWidget() {
    if (auto* widget = Spades::LoadingWidgetManager::Instance()) widget->Show();
}

void PopupAdManagerUi::HideLoadingWidget() {
    if (auto* widget = Spades::LoadingWidgetManager::Instance()) widget->Hide();
}

Runtime::Task<> PopupAdManagerUi::ShowRewardedVideoErrorDialog() {
    auto* popups = Spades::PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Error("AdManager: no PopupManager to show the rewarded-video error dialog");
        co_return;
    }
    auto closed = std::make_shared<bool>(false);
    auto show = popups->ShowPopup(Spades::PopupType::PriorityPopup, "Popup.GenericDialogPopup",
                                  Spades::GenericDialogPopup::ContextHelper::StandardRewardedVideoErrorContext(),
                                  [closed](const ContextPtr&) { *closed = true; }, 1.0f);
    co_await show;
    auto wait = Runtime::WaitUntil([closed] { return *closed; });
    co_await wait;
}

}  // namespace Tarnwick::Ads
