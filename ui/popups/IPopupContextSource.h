#pragma once

#include "foundation/core/Context.h"
#include "runtime/core/Event.h"

namespace Tarnwick {

// What a popup tells the parts of its screen about the context it is shown with. Every popup
// component implements it; a part of the screen finds it on its own object or an ancestor.
class IPopupContextSource {
public:
    virtual ~IPopupContextSource() = default;

    // The context the popup was last shown with; null before its first showing (and after a showing
    // without one).
    virtual ContextPtr CurrentContext() const = 0;
    // Raised each time the popup is shown, right after CurrentContext has been set to the show's context
    // and before the popup builds its view. Subscriptions are owned by the subscriber.
    virtual Runtime::Event<const ContextPtr&>& OnContextSet() = 0;
};

}  // namespace Tarnwick
