/*
 * Offers the font size tween in two forms: DOFontSize hands the tween back for the caller to
 * shape, while TweenFontSize builds on it and suspends until it ends.
 */
#include "hud/announcements/FontSizeTweener.h"

#include <utility>

#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

Runtime::Tween FontSizeTweener::DOFontSize(Runtime::Text& text, float targetFontSize, float duration) {
    return Runtime::Tweens::FontSize(text, targetFontSize, duration);
}

Runtime::Task<> FontSizeTweener::TweenFontSize(Runtime::Text& text, float targetFontSize, float duration,
                                               std::shared_ptr<const Runtime::AnimationCurve> curve) {
    Runtime::Tween tween = DOFontSize(text, targetFontSize, duration);
    // A null curve leaves the tween with its default ease.
    if (curve) tween.SetEase(std::move(curve));
    co_await tween.Wait();
}

}  // namespace Tarnwick::Spades
