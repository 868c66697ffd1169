#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::Spades {

// The dimming layer behind a popup layer's current popup. Fades are always stopped before a new one, so
// quick Enable/Disable sequences end in the state of the last call.
class PopupOverlay : public Runtime::Component {
public:
    static constexpr float DefaultAppearanceDuration = 0.3f;

    void SetCanvasGroup(Runtime::CanvasGroup& canvasGroup) { _canvasGroup = &canvasGroup; }
    Runtime::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    float AppearanceDuration() const { return _appearanceDuration; }
    void SetAppearanceDuration(float seconds) { _appearanceDuration = seconds; }

    // Shows the overlay and fades it to alpha; cancels a fade-out still running.
    void Enable(float alpha);
    // Fades to transparent, then deactivates the overlay.
    void Disable();

protected:
    void OnDestroy() override;

private:
    Runtime::Ref<Runtime::CanvasGroup> _canvasGroup;
    float _appearanceDuration = DefaultAppearanceDuration;
};

}  // namespace Tarnwick::Spades
