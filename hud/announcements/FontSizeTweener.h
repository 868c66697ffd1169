#pragma once

#include <memory>

#include "runtime/core/Task.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// Tweens of a text's font size, for the counters and labels that swell and settle.
class FontSizeTweener {
public:
    FontSizeTweener() = delete;

    // From the text's size now to the target; the text is the tween's target, so killing its tweens (or
    // destroying it) stops this one. A duration of 0 sets the size on the first update.
    static Runtime::Tween DOFontSize(Runtime::Text& text, float targetFontSize, float duration);
    // The same tween eased along `curve`; ends when the tween completes (or is killed), and with the
    // text when the text is destroyed.
    static Runtime::Task<> TweenFontSize(Runtime::Text& text, float targetFontSize, float duration,
                                         std::shared_ptr<const Runtime::AnimationCurve> curve);
};

}  // namespace Tarnwick::Spades
