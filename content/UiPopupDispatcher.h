#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/Notification.h"

namespace Tarnwick::Spades {

// Clears the screen for the Change Bid tutorial: when the tutorial's moment comes, every popup open at
// that moment is closed, so the tutorial is not hidden behind one.
class UiPopupDispatcher {
public:
    static constexpr std::string_view ChangeBidTutorialTime = "ChangeBidTutorialTime";

    // May be made on a worker thread at start-up; it subscribes on the main thread.
    UiPopupDispatcher();
    ~UiPopupDispatcher();
    UiPopupDispatcher(const UiPopupDispatcher&) = delete;
    UiPopupDispatcher& operator=(const UiPopupDispatcher&) = delete;

    void Dispose();

private:
    void Initialize();
    static void CloseOpenPopups(const NotificationPtr& notification);

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades
