/*
 * Maps a strategy type to a newly made strategy for popup requests and popup references.
 */
#include "ui/popups/queue/PopupQueueHandlingStrategyFactory.h"

#include <stdexcept>
#include <string>

#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupDescription.h"
#include "ui/popups/queue/QueueHandlingStrategyQueueAndWait.h"
#include "ui/popups/queue/QueueHandlingStrategyReplace.h"
#include "ui/popups/queue/QueueHandlingStrategyStackImmediately.h"

namespace Tarnwick::Spades {

// The strategy keeps only a pointer to the controller, which must outlive it or call
// ReleaseStackController first.
std::shared_ptr<PopupQueueHandlingStrategy> PopupQueueHandlingStrategyFactory::Create(
    PopupQueueHandlingStrategyType type, PopupStackController& stackController) {
    using Request = ShowPopupRequestPtr;
    using Popup = Runtime::Ref<PopupBase>;
    switch (type) {
        case PopupQueueHandlingStrategyType::Replace:
            // Shared ownership matters here: the strategies lock weak_from_this to stay alive
            // while their coroutines run.
            return std::make_shared<QueueHandlingStrategyReplace<Request, Popup>>(stackController);
        case PopupQueueHandlingStrategyType::QueueAndWait:
            return std::make_shared<QueueHandlingStrategyQueueAndWait<Request, Popup>>(stackController);
        case PopupQueueHandlingStrategyType::StackImmediately:
            return std::make_shared<QueueHandlingStrategyStackImmediately<Request, Popup>>(stackController);
    }
    // Reached only by a value cast from outside the enumerators, since each named case returns.
    throw std::out_of_range("type: " + std::to_string(static_cast<long long>(type)) +
                            " is not a popup queue handling strategy type");
}

}  // namespace Tarnwick::Spades
