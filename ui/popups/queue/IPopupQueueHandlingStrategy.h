#pragma once

#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// Decides what one popup layer does with a request while another popup may be open there.
template <class TRequest>
class IPopupQueueHandlingStrategy {
public:
    virtual ~IPopupQueueHandlingStrategy() = default;

    // Ends once the request has been handled the layer's way (shown, or queued); fails when showing it
    // failed.
    virtual Runtime::Task<> OnShowPopupRequested(TRequest request) = 0;
};

}  // namespace Tarnwick::Spades
