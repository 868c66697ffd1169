/*
 * Holds the settings and cached state of a scale transition; the public fields are read when a
 * transition starts, so a change affects the next call and not a tween already running.
 */
#pragma once

#include "runtime/math/Vector3.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/Ease.h"
#include "ui/transitions/UITransitionBase.h"

namespace Tarnwick::Spades {

// Shrinks the element away (to scaleOut) and grows it back to the scale it had when the component woke.
class UITransitionScale : public UITransitionBase {
public:
    Runtime::Vector3 scaleOut{0, 0, 0};
    float scaleInDuration = 0.2f;
    float scaleOutDuration = 1.0f;
    Runtime::Ease scaleInEase = Runtime::Ease::OutQuad;
    Runtime::Ease scaleOutEase = Runtime::Ease::OutQuad;

    void TransitionIn(std::function<void()> onComplete) override;
    void TransitionOut(std::function<void()> onComplete) override;

    Runtime::RectTransform* ElementRectTransform() const { return _elementRectTransform; }
    Runtime::Vector3 OriginalScale() const { return _originalScale; }

protected:
    void Awake() override;

private:
    void RequireAwake(const char* what) const;
    void ScaleTo(Runtime::Vector3 scale, float duration, Runtime::Ease ease, std::function<void()> onComplete);

    // Null until Awake has run, which is how RequireAwake recognises a call made too early.
    Runtime::RectTransform* _elementRectTransform = nullptr;
    // Replaced in Awake; before that, OriginalScale() reports 1 on each axis.
    Runtime::Vector3 _originalScale{1, 1, 1};
};

}  // namespace Tarnwick::Spades
