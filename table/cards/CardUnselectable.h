#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::Spades {

// The dimming overlay of a card view: opaque on a card that may not be played now.
class CardUnselectable : public Runtime::Component {
public:
    Runtime::Ref<Runtime::CanvasGroup> _canvasGroup;
    float _duration = 0.25f;

    void SetUnselectableImage(bool selectable) { FadeTo(selectable ? 0.0f : 1.0f); }
    void FadeIn() { FadeTo(1); }
    void FadeOut() { FadeTo(0); }

private:
    void FadeTo(float alpha);

    Runtime::Detail::TweenHandle _fade;
};

}  // namespace Tarnwick::Spades
