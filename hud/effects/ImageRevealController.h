#pragma once

#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class Image;
}

namespace Tarnwick::Spades {

// Wipes an image on from left to right (the team widget's bid-met overlay): hidden when enabled,
// revealed over the duration by AnimateSlider.
class ImageRevealController : public Runtime::Component {
public:
    // The amount the image's reveal effect reads: 0 hidden, 1 shown.
    static constexpr std::string_view RevealAmount = "_RevealAmount";

    // Template values.
    Runtime::Ref<Runtime::Image> targetImage;
    float animationDuration = 0.7f;
    Runtime::Ease animationEase = Runtime::Ease::Linear;
    float slideSliderValue = 0;

    void AnimateSlider();

protected:
    void OnEnable() override;

private:
    void Apply(float amount);

    Runtime::Tween _reveal;
};

}  // namespace Tarnwick::Spades
