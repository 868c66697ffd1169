/*
 * Runs two separate animations on an offer button: an endless colour fade on the fill image, and a
 * shrink, text swap and grow on the multiplier label. Each has its own tween handle, so stopping
 * one leaves the other alone. Enabling and disabling both stop the fade and put the image back to
 * greenColor.
 */
#include "table/powerups/TimedButtonController.h"

#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/localization/NumberFormatter.h"

namespace Tarnwick::Spades {

namespace {
// Enough for any authored multiplier (1.25x) without showing float noise.
constexpr int MultiplierFractionDigits = 3;
}  // namespace

std::string TimedButtonController::FormatMultiplier(float multiplier) {
    const double value = multiplier;
    const LocalizationSettings* settings = LocalizationSettings::TryCurrent();
    // With no current settings the English format is used, so 1.5 still reads "1.5x".
    const std::string number = settings ? settings->FormatNumber(value, MultiplierFractionDigits)
                                        : NumberFormatter::Format(value, "en", MultiplierFractionDigits);
    return number + "x";
}

void TimedButtonController::SetCurrentMultiplier(float multiplier, bool pop) {
    // Stored before the label changes, so CurrentMultiplier returns the new value while a pop
    // still shows the old text.
    _currentMultiplier = multiplier;
    if (pop) {
        UpdateAndScaleText(FormatMultiplier(multiplier));
        return;
    }
    // A pop under way would later put its own older text back, and stopping it can leave the label
    // partly shrunk; hence the kill first and then the scale of 1.
    _textTween.Kill();
    if (Runtime::GameObject* label = multiplierTransform.Get()) label->GetTransform().SetLocalScale({1, 1, 1});
    if (multiplierText) multiplierText->SetText(FormatMultiplier(multiplier));
}

void TimedButtonController::StartFlashing() {
    // A repeated call replaces the running fade, so two fades do not work on the same image.
    KillTween();
    if (!targetImage) return;
    flashingTween = Runtime::Tweens::ColorTo(*targetImage, redColor.ToColor(), flashingSpeed)
                        .SetLoops(-1, Runtime::LoopType::Yoyo)
                        .SetEase(Runtime::Ease::InOutSine)
                        .SetOwner(*this);
}

void TimedButtonController::UpdateAndScaleText(const std::string& newText) {
    // A change while the label still pops replaces that pop: the newest text is the one left showing.
    _textTween.Kill();
    Runtime::GameObject* label = multiplierTransform.Get();
    if (!label) {
        if (multiplierText) multiplierText->SetText(newText);
        return;
    }
    Runtime::Ref<Runtime::Text> text = multiplierText;
    // scaleSpeed is the length of each half: at 0.2 the text changes after 0.2 seconds, while the
    // label is at scale 0, and the pop ends at 0.4.
    _textTween = Runtime::Tweens::MakeSequence()
                     .Append(Runtime::Tweens::Scale(label->GetTransform(), 0.0f, scaleSpeed))
                     .AppendCallback([text, newText] {
                         if (text) text->SetText(newText);
                     })
                     .Append(Runtime::Tweens::Scale(label->GetTransform(), 1.0f, scaleSpeed))
                     .SetOwner(*this);
}

void TimedButtonController::OnEnable() { Reset(); }

void TimedButtonController::OnDisable() { Reset(); }

void TimedButtonController::KillTween() { flashingTween.Kill(); }

void TimedButtonController::Reset() {
    KillTween();
    // The fade can be stopped at a mix of the two colours, so the start colour is set outright.
    if (targetImage) targetImage->SetColor(greenColor.ToColor());
}

}  // namespace Tarnwick::Spades
