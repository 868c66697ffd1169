#pragma once

#include <functional>

#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// The visual side of a popup layer, driven by the layer's queue strategy.
template <class TRequest, class TPopup>
class IPopupVisualStackController {
public:
    using PopupClosedCallback = std::function<void(TPopup)>;

    virtual ~IPopupVisualStackController() = default;

    // Creates and shows the request's popup; yields it once its show has finished. onPopupClosed (may be
    // empty) must be called with that popup when it closes, by whatever path, also while it is still
    // showing.
    virtual Runtime::Task<TPopup> PresentPopup(TRequest request, PopupClosedCallback onPopupClosed) = 0;
    // Closes the popup.
    virtual Runtime::Task<> DismissPopup(TPopup popup) = 0;
    // Takes an open popup off the screen without closing it.
    virtual Runtime::Task<> HidePopup(TPopup popup) = 0;
    // Brings a hidden popup back.
    virtual Runtime::Task<> UnHidePopup(TPopup popup) = 0;
};

}  // namespace Tarnwick::Spades
