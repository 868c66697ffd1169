#pragma once

#include <string>

#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class GameObject;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// One number on the bid carousel's strip.
class CarouselBidNumber : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Text> bidText;
    // The rectangle a pulse scales.
    Runtime::Ref<Runtime::GameObject> currentSelectedBidRect;
    bool isAnimating = false;

    void SetupBidNumber(const std::string& text);
    void SetSizeAndColor(float targetFontSize, Runtime::Color targetColor, float targetSizeSpeed);
    // A pulse asked for while one runs joins that one: the number never stutters.
    Runtime::Task<> PulsateBidNumber(float targetScaleSize, float targetScaleDuration, int targetLoops,
                                     float startDelay);

private:
    Runtime::Tween _size;
    Runtime::Tween _color;
    Runtime::Tween _pulse;
};

}  // namespace Tarnwick::Spades
