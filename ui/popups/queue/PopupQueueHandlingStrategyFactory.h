#pragma once

#include <memory>

#include "runtime/scene/Ref.h"
#include "ui/popups/ShowPopupRequest.h"
#include "ui/popups/queue/IPopupQueueHandlingStrategy.h"
#include "ui/popups/queue/IPopupVisualStackController.h"
#include "ui/popups/queue/PopupQueueHandlingStrategyType.h"

namespace Tarnwick::Spades {

class PopupBase;

using PopupStackController = IPopupVisualStackController<ShowPopupRequestPtr, Runtime::Ref<PopupBase>>;
using PopupQueueHandlingStrategy = IPopupQueueHandlingStrategy<ShowPopupRequestPtr>;

template <class TRequest, class TPopup>
class QueueHandlingStrategyBase;
// What every strategy the factory makes derives from.
using PopupQueueHandlingStrategyBase = QueueHandlingStrategyBase<ShowPopupRequestPtr, Runtime::Ref<PopupBase>>;

class PopupQueueHandlingStrategyFactory {
public:
    // A new strategy of the type over the layer's canvas, with an empty queue or stack. A type outside
    // the three throws std::out_of_range naming "type" and its value.
    static std::shared_ptr<PopupQueueHandlingStrategy> Create(PopupQueueHandlingStrategyType type,
                                                              PopupStackController& stackController);
};

}  // namespace Tarnwick::Spades
