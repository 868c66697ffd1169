#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/popups/effects/BaseTransitionEffect.h"

namespace Tarnwick::Spades {

// Fades in the group alpha of the effect's own object, and fades out the group alpha of the animated
// element's object, leaving it where it is.
class FadeTransitionEffect : public BaseTransitionEffect {
public:
    // The group the last show faded in.
    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;

    // Alpha goes to 0 at once, before any frame is drawn, then to 1 over `duration`.
    Runtime::Task<> Show(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) override;
    Runtime::Task<> Hide(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) override;
};

}  // namespace Tarnwick::Spades
