#pragma once

#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "ui/popups/effects/BaseTransitionEffect.h"
#include "ui/popups/effects/SlideDirection.h"

namespace Tarnwick::Spades {

// Slides the element in from one side to its home position and out to another side.
class SlideTransitionEffect : public BaseTransitionEffect {
public:
    SlideDirection showDirection = SlideDirection::Up;
    SlideDirection hideDirection = SlideDirection::Down;
    // The anchored position of this object when it was created (z = 0): the home of every show.
    Runtime::Vector3 originalPosition{0.0f, 0.0f, 0.0f};

    Runtime::Task<> Show(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) override;
    // Ends back at originalPosition, so that the next show starts from its own start.
    Runtime::Task<> Hide(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) override;

    // An absolute anchored position one element width or height away from the anchor line: where a hide
    // in `direction` goes, or (`isInverse`) where a show in `direction` starts. A direction outside the
    // enumeration gives (0, 0).
    static Runtime::Vector2 GetPosition(const Runtime::RectTransform& rectTransform, SlideDirection direction,
                                        bool isInverse);

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
