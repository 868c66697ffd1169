/*
 * Starts two endless tweens on the sparkle images, a turn and a fade, with random values drawn
 * once in Start, so the images drift out of step with one another.
 */
#include "hud/effects/SparklesAnimation.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

Runtime::Task<> SparklesAnimation::Start() {
    Runtime::Random& random = Runtime::Random::Shared();
    for (const auto& sparkle : sparkleImages) {
        Runtime::Image* image = sparkle.Get();
        if (!image) continue;
        const float speed = random.Range(minRotationSpeed, maxRotationSpeed);
        float angle = rotationDirection == RotationDirection::AllClockwise ? -360.0f : 360.0f;
        // The line above gives AllRandom 360 as a placeholder; here an even draw for each sparkle
        // settles the sign.
        if (rotationDirection == RotationDirection::AllRandom) angle = random.NextDouble() < 0.5 ? 360.0f : -360.0f;
        // Speed is in degrees a second and becomes the time of one turn: 90 gives 4 seconds, 30
        // gives 12. Zero would divide by zero, so such a sparkle only fades.
        if (speed > 0)
            Runtime::Tweens::LocalRotate(image->GetTransform(), {0, 0, angle}, 360.0 / speed)
                .SetRelative()
                .SetEase(Runtime::Ease::Linear)
                .SetLoops(-1, Runtime::LoopType::Incremental);
        if (auto* group = image->GetGameObject().GetComponent<Runtime::CanvasGroup>()) {
            // The drawn value is the length of one fade, so a larger one twinkles more slowly.
            Runtime::Tweens::Fade(*group, 0, random.Range(minFadeSpeed, maxFadeSpeed))
                .SetEase(Runtime::Ease::InOutSine)
                .SetLoops(-1, Runtime::LoopType::Yoyo);
        } else {
            Runtime::PlatformLog::Error("CanvasGroup component not found on Image: " + image->GetGameObject().Name());
        }
    }
    return {};
}

}  // namespace Tarnwick::Spades
