/*
 * Sizes a bar's fill from a ratio and writes its label, either at once or as a timed run. Both
 * ways take the width from FillWidth, which relies on the full length that Start may adapt to the
 * parent. The animated way is a detached coroutine that sets off tweens and waits between the
 * label's phases.
 */
#include "ui/widgets/progress/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "runtime/core/Awaitables.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "ui/extensions/NumberExtensions.h"
#include "ui/widgets/CompositeFormat.h"

namespace Tarnwick::Spades {

namespace {

// Without decimals, halves away from zero, and never "-0". Formatted from the floating-point value
// itself, so no value (however large, infinite or NaN) goes through an integer conversion.
std::string NoDecimals(float value) {
    // Rounded before formatting because the format alone takes halves to the even digit: 2.5 would
    // print as 2 instead of 3.
    double rounded = std::round(static_cast<double>(value));
    // -0.3 rounds to -0.0, which compares equal to 0.0 and is replaced by the positive zero.
    if (rounded == 0.0) rounded = 0.0;
    return fmt::format("{:.0f}", rounded);
}

}  // namespace

Runtime::Task<> ProgressBar::Start() {
    if (xLengthMax == DefaultLength) {
        if (Runtime::RectTransform* parent = GetTransform().Parent()) xLengthMax = parent->GetRect().width;
    }
    return {};
}

// At a length of 740 a ratio of 0.5 gives 370 and 1.5 gives 1110. NaN goes first because the clamp
// would let it through, and infinity is caught before the clamp could make it the largest float.
// The product is a double, so it can be clamped before it is narrowed.
float ProgressBar::FillWidth(float ratio) const {
    if (std::isnan(ratio)) return 0.0f;
    if (std::isinf(ratio)) return ratio > 0 ? xLengthMax : 0.0f;
    const double width = static_cast<double>(ratio) * xLengthMax;
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(width, -largest, largest));
}

void ProgressBar::SetProgressBarValue(float currentValue, float threshold) {
    // A zero threshold is not caught here: 5 / 0 is infinite and fills the bar, while 0 / 0 is NaN
    // and hides it.
    const float ratio = currentValue / threshold;
    if (Runtime::GameObject* fill = progresBarTransform.Get()) {
        // Not a number fails "more than nothing" too and hides the fill.
        if (!(ratio > 0.0f)) {
            fill->SetActive(false);
        } else {
            fill->SetActive(true);
            Runtime::RectTransform& rect = fill->GetTransform();
            rect.SetSizeDelta({FillWidth(ratio), rect.SizeDelta().y});
        }
    }
    SetTextInfoText(NoDecimals(currentValue), NoDecimals(threshold));
}

void ProgressBar::SetTextInfoText(const std::string& currentValue, const std::string& totalExp) {
    if (Runtime::Text* label = progressInfoText.Get())
        label->SetText(CompositeFormat::Format(textTemplate, {currentValue, totalExp}));
}

void ProgressBar::AnimateProgressBar(int previousValue, int currentValue, int maxValue, float duration,
                                     std::function<void()> onComplete) {
    RunAnimation(previousValue, currentValue, maxValue, duration, std::move(onComplete)).Forget();
}

// The callback is taken by value, so it lives in the coroutine after AnimateProgressBar has
// returned.
Runtime::Task<> ProgressBar::RunAnimation(int previousValue, int currentValue, int maxValue, float duration,
                                          std::function<void()> onComplete) {
    // The cap also shapes the label: from 8 to 12 with a maximum of 10 it shows "+2" and ends on
    // 10.
    currentValue = std::min(currentValue, maxValue);
    if (Runtime::GameObject* fill = progresBarTransform.Get()) {
        Runtime::RectTransform& rect = fill->GetTransform();
        const float ratio = static_cast<float>(currentValue) / static_cast<float>(maxValue);
        Runtime::Tweens::SizeDelta(rect, {FillWidth(ratio), rect.GetRect().height}, duration).SetOwner(*this);
    }

    if (!progressInfoText) {
        if (onComplete) {
            co_await Runtime::Delay(NumberExtensions::ToMilliseconds(duration));
            onComplete();
        }
        co_return;
    }

    // The label runs in four quarters: it shrinks to half with the old value, grows to 1.2 with
    // the gain, shrinks again, then returns to full size with the new value. Only the first three
    // are waited for.
    const float quarter = duration * 0.25f;
    const int quarterMs = NumberExtensions::ToMilliseconds(quarter);
    // Measured before the first tween, so that the last one can return to it.
    const Runtime::Vector2 size = progressInfoText->GetTransform().GetRect().Size();

    progressInfoText->SetText(std::to_string(previousValue));
    Runtime::Tweens::SizeDelta(progressInfoText->GetTransform(), size * 0.5f, quarter).SetOwner(*this);
    co_await Runtime::Delay(quarterMs);

    // The label may be gone by now; Ref's checked access then ends the animation with an error.
    progressInfoText->SetText(fmt::format("+{0}", static_cast<long long>(currentValue) - previousValue));
    Runtime::Tweens::SizeDelta(progressInfoText->GetTransform(), size * 1.2f, quarter).SetOwner(*this);
    co_await Runtime::Delay(quarterMs);

    Runtime::Tweens::SizeDelta(progressInfoText->GetTransform(), size * 0.5f, quarter).SetOwner(*this);
    co_await Runtime::Delay(quarterMs);

    progressInfoText->SetText(std::to_string(currentValue));
    Runtime::Tweens::SizeDelta(progressInfoText->GetTransform(), size, quarter).SetOwner(*this);
    if (onComplete) onComplete();
}

}  // namespace Tarnwick::Spades
