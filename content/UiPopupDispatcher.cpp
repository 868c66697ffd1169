#include "content/UiPopupDispatcher.h"

#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/FrameLoop.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

UiPopupDispatcher::UiPopupDispatcher() {
    Runtime::FrameLoop::RunOnMainThread(_alive, [this] { Initialize(); });
}

UiPopupDispatcher::~UiPopupDispatcher() { Dispose(); }

void UiPopupDispatcher::Initialize() {
    NotificationManager::AddObserver(std::string(ChangeBidTutorialTime), std::weak_ptr<int>(_alive), &CloseOpenPopups);
}

void UiPopupDispatcher::Dispose() {
    // The bus drops an observer whose owner is gone.
    _alive.reset();
}

void UiPopupDispatcher::CloseOpenPopups(const NotificationPtr&) {
    auto* popups = PopupManager::Resolve();
    if (!popups) return;
    // Taken first: each close takes its popup off the list at once.
    const std::vector<Runtime::Ref<PopupBase>> open = popups->CurrentOpenPopups();
    for (const auto& popup : open)
        if (auto* live = popup.Get()) live->Close().Forget();
}

}  // namespace Tarnwick::Spades
