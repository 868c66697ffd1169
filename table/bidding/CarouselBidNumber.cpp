/*
 * Sets a carousel number's text and runs its tweens: size and colour together when the selection
 * changes, and a scale pulse to draw the eye.
 */
#include "table/bidding/CarouselBidNumber.h"

#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void CarouselBidNumber::SetupBidNumber(const std::string& text) {
    if (auto* t = bidText.Get()) t->SetText(text);
}

void CarouselBidNumber::SetSizeAndColor(float targetFontSize, Runtime::Color targetColor, float targetSizeSpeed) {
    auto* text = bidText.Get();
    if (!text) return;
    // The tweens of an earlier call are stopped first, or old and new would write the same size
    // and colour against each other.
    _size.Kill();
    _color.Kill();
    _size = Runtime::Tweens::FontSize(*text, targetFontSize, targetSizeSpeed).SetEase(Runtime::Ease::InOutSine);
    _size.SetOwner(*this);
    _color = Runtime::Tweens::ColorTo(*text, targetColor, 0.1);
    _color.SetOwner(*this);
}

Runtime::Task<> CarouselBidNumber::PulsateBidNumber(float targetScaleSize, float targetScaleDuration, int targetLoops,
                                                    float startDelay) {
    if (isAnimating) co_return;
    Runtime::GameObject* rect = currentSelectedBidRect.Get();
    // Without a set rectangle the whole number pulses.
    if (!rect) rect = &GetGameObject();
    isAnimating = true;
    // Yoyo loops alternate direction, so an even count ends at the starting scale: 2 loops go up
    // once and back.
    _pulse = Runtime::Tweens::Scale(rect->GetTransform(), targetScaleSize, targetScaleDuration)
                 .SetDelay(startDelay)
                 .SetLoops(targetLoops, Runtime::LoopType::Yoyo);
    _pulse.SetOwner(*this);
    const Runtime::Tween pulse = _pulse;
    co_await pulse;
    isAnimating = false;
}

}  // namespace Tarnwick::Spades
