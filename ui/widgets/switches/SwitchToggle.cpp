#include "ui/widgets/switches/SwitchToggle.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

void SwitchToggle::Awake() {
    if (Runtime::GameObject* track = switchParent.Get()) _switchWidth = track->GetTransform().GetRect().width;
    MoveHandle(HandlePosition(currentOption));
    UpdateBackground();
}

void SwitchToggle::OnDestroy() {
    // The slide's completion raises events of this component: it must not outlive it.
    _slide.Kill();
}

void SwitchToggle::ToggleSwitch() {
    if (_toggling) return;
    _toggling = true;
    currentOption = currentOption == 0 ? 1 : 0;
    UpdateBackground();
    Runtime::GameObject* handle = toggleHandle.Get();
    if (!handle) {
        // Nothing to slide: the flip still has to reach the listeners.
        TriggerOptionEvent();
        _toggling = false;
        return;
    }
    _slide = Runtime::Tweens::AnchorPosX(handle->GetTransform(), HandlePosition(currentOption), toggleSpeed);
    _slide.SetOwner(*this).OnComplete([this] {
        TriggerOptionEvent();
        _toggling = false;
    });
}

void SwitchToggle::SetSwitch(bool state, bool skipCallbacks) {
    currentOption = state ? 1 : 0;
    if (!skipCallbacks) TriggerOptionEvent();
    UpdateBackground();
    MoveHandle(HandlePosition(currentOption));
}

void SwitchToggle::TriggerOptionEvent() {
    if (currentOption == 1) {
        _onEnabledOptionSelected.Invoke();
    } else {
        _onDisabledOptionSelected.Invoke();
    }
}

void SwitchToggle::TestSelection() const {
    Runtime::PlatformLog::Info(currentOption == 1 ? "Enabled" : "Disabled");
}

void SwitchToggle::UpdateBackground() {
    if (Runtime::GameObject* background = activeBackground.Get()) background->SetActive(currentOption == 1);
}

void SwitchToggle::MoveHandle(float x) {
    // A slide still running would carry the handle away again and, killed, would never clear the guard:
    // the shown state wins and the switch takes taps again.
    if (_slide.IsActive()) {
        _slide.Kill();
        _toggling = false;
    }
    if (Runtime::GameObject* handle = toggleHandle.Get()) handle->GetTransform().SetAnchoredPositionX(x);
}

}  // namespace Tarnwick::Spades
