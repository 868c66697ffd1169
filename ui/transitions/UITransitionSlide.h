#pragma once

#include "runtime/math/Vector2.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/Ease.h"
#include "ui/transitions/UITransitionBase.h"

namespace Tarnwick::Spades {

// Slides the element off its canvas in one direction and back to the anchored position it had when the
// component woke.
class UITransitionSlide : public UITransitionBase {
public:
    enum class SlideDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    SlideDirection slideDirection = SlideDirection::Left;
    float slideInDuration = 0.2f;
    float slideOutDuration = 1.0f;
    Runtime::Ease slideInEase = Runtime::Ease::OutQuad;
    Runtime::Ease slideOutEase = Runtime::Ease::OutQuad;

    void TransitionIn(std::function<void()> onComplete) override;
    void TransitionOut(std::function<void()> onComplete) override;

    // The way in ends at the resting position. The way out moves by the element's size plus the size of
    // the nearest canvas above it along the direction, so the element ends fully outside the canvas from
    // any resting place inside it. A direction outside the enumeration gives the resting position.
    Runtime::Vector2 CalculateTargetPosition(const Runtime::RectTransform& uiElement, SlideDirection direction,
                                             bool slideIn) const;

    Runtime::Vector2 OriginalPosition() const { return _originalPosition; }
    Runtime::RectTransform* ElementRectTransform() const { return _elementRectTransform; }

protected:
    void Awake() override;

private:
    void RequireAwake(const char* what) const;
    void SlideTo(Runtime::Vector2 target, float duration, Runtime::Ease ease, std::function<void()> onComplete);

    Runtime::Vector2 _originalPosition{0, 0};
    Runtime::RectTransform* _elementRectTransform = nullptr;
};

}  // namespace Tarnwick::Spades
