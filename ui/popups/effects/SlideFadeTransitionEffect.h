#pragma once

#include "runtime/math/Vector3.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/popups/effects/BaseTransitionEffect.h"

namespace Tarnwick::Spades {

// Rises from below into place while fading in, and sinks while fading out, on durations of its own (the
// duration it is given is not used). The start is a fixed anchored position, not an offset.
class SlideFadeTransitionEffect : public BaseTransitionEffect {
public:
    static constexpr Runtime::Vector2 OffscreenPosition{0.0f, -400.0f};

    float slideDuration = 0.3f;
    float fadeDuration = 0.2f;
    // The anchored position of this object when it was created (z = 0): the home of every show.
    Runtime::Vector3 originalPosition{0.0f, 0.0f, 0.0f};
    // This object's group, taken (or added) when it was created.
    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;

    Runtime::Task<> Show(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) override;
    // Ends invisible and back at originalPosition, so that the next show starts from its own start.
    Runtime::Task<> Hide(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) override;

protected:
    void Awake() override;

private:
    Runtime::CanvasGroup& Group();
};

}  // namespace Tarnwick::Spades
