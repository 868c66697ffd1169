#pragma once

#include <functional>
#include <string>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// A horizontal bar whose fill is stretched to a share of a full length, with an optional value label.
// Set at once, or animated from an old value to a new one while the label pulses the gain ("+2").
class ProgressBar : public Runtime::Component {
public:
    // The editor length, which also means "not configured": a bar still at it takes its parent's width.
    static constexpr float DefaultLength = 740.0f;

    // Template values.
    Runtime::Ref<Runtime::GameObject> progresBarTransform;  // the fill; its width is the progress
    float xLengthMax = DefaultLength;
    Runtime::Ref<Runtime::Text> progressInfoText;  // optional
    std::string textTemplate = "{0}/{1}";

    // Ratio current / threshold of the full length, not capped (above 1 overfills); nothing or less
    // hides the fill. The label shows both values without decimals.
    void SetProgressBarValue(float currentValue, float threshold);
    void SetTextInfoText(const std::string& currentValue, const std::string& totalExp);
    // Starts the animation and returns at once. With a label, onComplete runs after three quarters of
    // the duration (the fill may still be moving); without one, after the whole duration.
    void AnimateProgressBar(int previousValue, int currentValue, int maxValue, float duration,
                            std::function<void()> onComplete = {});

    // The fill width for a share of the full length. A share that is not a number counts as none and
    // an infinite one (a zero total) as a full bar, and a width past the largest float is that largest,
    // so the size never becomes NaN or infinite.
    float FillWidth(float ratio) const;

protected:
    Runtime::Task<> Start() override;

private:
    Runtime::Task<> RunAnimation(int previousValue, int currentValue, int maxValue, float duration,
                                 std::function<void()> onComplete);
};

}  // namespace Tarnwick::Spades
