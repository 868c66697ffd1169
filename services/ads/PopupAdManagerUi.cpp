/*
 * Forwards ad-related interface requests to the loading widget and the popup manager. Both are
 * looked up on every call, and a missing loading widget is silently skipped.
 */
#include "services/ads/PopupAdManagerUi.h"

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

// Finishes when the player closes the dialog. Without a popup manager it logs an error and
// finishes at once, so the awaiting caller is not held up.
Runtime::Task<> PopupAdManagerUi::ShowRewardedVideoErrorDialog() {
    auto* popups = Spades::PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Error("AdManager: no PopupManager to show the rewarded-video error dialog");
        co_return;
    }
    auto closed = popups->ShowPopupAndWaitForClose(
        Spades::PopupType::PriorityPopup, "Popup.GenericDialogPopup",
        Spades::GenericDialogPopup::ContextHelper::StandardRewardedVideoErrorContext(), 1.0f);
    co_await closed;
}

}  // namespace Tarnwick::Ads
