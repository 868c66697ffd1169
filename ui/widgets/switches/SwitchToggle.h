#pragma once

#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Tarnwick::Spades {

// An on/off switch whose handle slides along its track. Option 0 is off, 1 is on. A tap while the handle
// is still sliding is dropped, so the option events fire once per finished slide.
class SwitchToggle : public Runtime::Component {
public:
    // Template values.
    Runtime::Ref<Runtime::GameObject> switchParent;      // the track: its width sets the handle's travel
    Runtime::Ref<Runtime::GameObject> toggleHandle;      // the sliding handle
    Runtime::Ref<Runtime::GameObject> activeBackground;  // shown only while the switch is on
    float toggleSpeed = 0.2f;
    int currentOption = 0;

    Runtime::Event<>& OnDisabledOptionSelected() { return _onDisabledOptionSelected; }
    Runtime::Event<>& OnEnabledOptionSelected() { return _onEnabledOptionSelected; }

    // Animated flip, bound to the switch's button.
    void ToggleSwitch();
    // Shows a state at once (ending a slide in progress). Callers that only display a stored value pass
    // skipCallbacks.
    void SetSwitch(bool state, bool skipCallbacks);
    void TriggerOptionEvent();
    void TestSelection() const;

    bool Toggling() const { return _toggling; }
    float SwitchWidth() const { return _switchWidth; }
    // The handle's anchored x for an option: a quarter of the track either side of its middle.
    float HandlePosition(int option) const { return option == 1 ? _switchWidth * 0.25f : _switchWidth * -0.25f; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateBackground();
    void MoveHandle(float x);

    Runtime::Event<> _onDisabledOptionSelected;
    Runtime::Event<> _onEnabledOptionSelected;
    bool _toggling = false;
    float _switchWidth = 0.0f;
    Runtime::Tween _slide;
};

}  // namespace Tarnwick::Spades
