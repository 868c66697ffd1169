/*
 * Switches between a left option (0) and a right one (1), with a highlight that slides to the
 * chosen side. A toggle changes the option and the text colours at once but reports the choice
 * only when the slide ends, and further toggles are ignored until then. Setting the state directly
 * places the highlight without a slide.
 */
#include "ui/widgets/switches/SwitchTextToggle.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

void SwitchTextToggle::Awake() {
    if (Runtime::GameObject* highlight = toggleBackground.Get())
        _switchWidth = highlight->GetTransform().GetRect().width;
    MoveHighlight(HighlightPosition(currentOption));
    UpdateTextColor();
}

void SwitchTextToggle::OnDestroy() {
    // The slide's completion captures this, so it must not outlive the component.
    _slide.Kill();
}

void SwitchTextToggle::ToggleSwitch() {
    if (_toggling) return;
    _toggling = true;
    currentOption = currentOption == 0 ? 1 : 0;
    UpdateTextColor();
    Runtime::GameObject* highlight = toggleBackground.Get();
    if (!highlight) {
        // With nothing to slide, the event is sent at once, which also clears the guard.
        TriggerOptionEvent();
        return;
    }
    _slide = Runtime::Tweens::AnchorPosX(highlight->GetTransform(), HighlightPosition(currentOption), SlideDuration);
    _slide.SetOwner(*this).OnComplete([this] { TriggerOptionEvent(); });
}

// Sends the event even when the option stays the same, and before the highlight moves. Handlers
// already see the new currentOption.
void SwitchTextToggle::SetSwitch(bool state) {
    currentOption = state ? 1 : 0;
    if (state) {
        _onRightOptionSelected.Invoke();
    } else {
        _onLeftOptionSelected.Invoke();
    }
    _toggling = false;
    UpdateTextColor();
    MoveHighlight(HighlightPosition(currentOption));
}

// Sets the same state as SetSwitch but sends no event, which suits showing a stored choice.
void SwitchTextToggle::SetSwitchDefault(bool state) {
    currentOption = state ? 1 : 0;
    UpdateTextColor();
    MoveHighlight(HighlightPosition(currentOption));
}

void SwitchTextToggle::SetText(const std::string& leftOptionText, const std::string& rightOptionText) {
    if (Runtime::Text* left = leftOption.Get()) left->SetText(leftOptionText);
    if (Runtime::Text* right = rightOption.Get()) right->SetText(rightOptionText);
}

void SwitchTextToggle::UpdateTextColor() {
    const bool leftChosen = currentOption == 0;
    if (Runtime::Text* left = leftOption.Get()) left->SetColor(leftChosen ? selectedColor : unselectedColor);
    if (Runtime::Text* right = rightOption.Get()) right->SetColor(leftChosen ? unselectedColor : selectedColor);
}

void SwitchTextToggle::TriggerOptionEvent() {
    if (currentOption == 0) {
        _onLeftOptionSelected.Invoke();
    } else {
        _onRightOptionSelected.Invoke();
    }
    // Cleared after the event, so a handler that calls ToggleSwitch during a toggle is ignored.
    _toggling = false;
}

void SwitchTextToggle::TestSelection() const {
    Runtime::PlatformLog::Info(currentOption == 1 ? "Right Selected" : "Left Selected");
}

void SwitchTextToggle::MoveHighlight(float x) {
    // A slide still running would drag the highlight back to the option it was heading for; killed,
    // its completion never clears the guard, so the shown state also frees the switch for taps.
    if (_slide.IsActive()) {
        _slide.Kill();
        _toggling = false;
    }
    if (Runtime::GameObject* highlight = toggleBackground.Get()) highlight->GetTransform().SetAnchoredPositionX(x);
}

}  // namespace Tarnwick::Spades
