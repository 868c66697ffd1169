/*
 * Starts one endless or counted rotation tween on the image when the component starts, and kills
 * the tweens of the image's object when the component is destroyed.
 */
#include "hud/effects/ImageRotator.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

double ImageRotator::TurnDuration() const { return 360.0 / rotationSpeed; }

Runtime::Task<> ImageRotator::Start() {
    Runtime::Image* image = uiImage.Get();
    if (!image) return {};
    // Written as a negation so that NaN is refused along with 0 and negative speeds, before
    // TurnDuration divides by it.
    if (!(rotationSpeed > 0)) {
        Runtime::PlatformLog::Error("ImageRotator on '" + GetGameObject().Name() +
                                    "': the rotation speed must be above 0; the image stays still");
        return {};
    }
    const float angle = rotationDirection == RotationDirection::Clockwise ? -360.0f : 360.0f;
    // At 90 degrees per second a turn takes 360 / 90 = 4 seconds. Linear easing keeps the speed
    // even, so the joint between turns does not show.
    _turn = Runtime::Tweens::LocalRotate(image->GetTransform(), {0, 0, angle}, TurnDuration())
                .SetRelative()
                .SetEase(Runtime::Ease::Linear)
                .SetLoops(loop ? -1 : numberOfLoops, Runtime::LoopType::Incremental);
    return {};
}

void ImageRotator::OnDestroy() {
    if (auto* image = uiImage.Get()) Runtime::Tweens::Kill(image->GetGameObject());
}

}  // namespace Tarnwick::Spades
