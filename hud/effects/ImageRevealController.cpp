#include "hud/effects/ImageRevealController.h"

#include "runtime/render/DrawList.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

void ImageRevealController::OnEnable() {
    // Each enabling starts from a hidden image with an effect of its own, so that a second overlay
    // sharing the look is not revealed with this one.
    slideSliderValue = 0;
    if (auto* image = targetImage.Get()) image->SetEffect(Runtime::DrawEffect::Reveal);
    Apply(0);
}

void ImageRevealController::Apply(float amount) {
    if (auto* image = targetImage.Get()) {
        image->SetEffectParameter(RevealAmount, amount);
        // The renderer's reveal reads its progress under its own name.
        image->SetEffectParameter("_Progress", amount);
    }
}

void ImageRevealController::AnimateSlider() {
    _reveal.Kill();
    _reveal = Runtime::Tweens::ToFloat([this] { return slideSliderValue; },
                                       [this](float value) {
                                           slideSliderValue = value;
                                           Apply(value);
                                       },
                                       1, animationDuration)
                  .SetEase(animationEase)
                  .SetTarget(*this);
}

}  // namespace Tarnwick::Spades
