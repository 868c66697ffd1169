#pragma once

#include <string>

#include "hud/announcements/GameThemeColor.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class GameObject;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Shows the multiplier a TimedMultiplierButton offers ("3x", "1.5x", ...) and flashes its fill image
// when the offer is about to run out. The label pops (scales to 0 and back) on every change.
class TimedButtonController : public Runtime::Component {
public:
    // Template values.
    Runtime::Ref<Runtime::Image> targetImage;
    // The label's object: it is the one that scales.
    Runtime::Ref<Runtime::GameObject> multiplierTransform;
    Runtime::Ref<Runtime::Text> multiplierText;
    GameThemeColor greenColor;
    GameThemeColor redColor;
    float flashingSpeed = 0.2f;
    float scaleSpeed = 0.2f;
    Runtime::Tween flashingTween;
    // The round-over popup that holds the controller; read by the template only.
    Runtime::Ref<Runtime::GameObject> _roundOverPopup;

    float CurrentMultiplier() const { return _currentMultiplier; }
    // Stores the value and shows it, in the current language's number format followed by "x"; the label
    // pops unless `pop` is false (the first offer of a countdown that is still scaling in).
    void SetCurrentMultiplier(float multiplier, bool pop = true);

    // Fades the fill image to redColor and back, without end.
    void StartFlashing();
    bool IsFlashing() const { return flashingTween.IsActive(); }
    // Scales the label to 0, sets `newText`, and scales it back to 1.
    void UpdateAndScaleText(const std::string& newText);
    void DebugMultiplier() {}

    // "1.5x" (English) or "1,5x" (French): the value by the selected language's conventions.
    static std::string FormatMultiplier(float multiplier);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillTween();
    void Reset();

    float _currentMultiplier = 0;
    Runtime::Tween _textTween;
};

}  // namespace Tarnwick::Spades
