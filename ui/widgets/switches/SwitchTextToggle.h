#pragma once

#include <string>

#include "runtime/core/Event.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// A choice between two labelled options side by side: a highlight one label wide slides under the chosen
// one. Option 0 is the left label, 1 the right.
class SwitchTextToggle : public Runtime::Component {
public:
    static constexpr float SlideDuration = 0.25f;

    // Template values.
    Runtime::Ref<Runtime::GameObject> toggleBackground;  // the highlight; its width is the travel unit
    Runtime::Ref<Runtime::Text> leftOption;
    Runtime::Ref<Runtime::Text> rightOption;
    Runtime::Color unselectedColor = Runtime::Color(1, 1, 1, 1);
    Runtime::Color selectedColor = Runtime::Color(0, 0, 0, 1);
    int currentOption = 0;

    Runtime::Event<>& OnLeftOptionSelected() { return _onLeftOptionSelected; }
    Runtime::Event<>& OnRightOptionSelected() { return _onRightOptionSelected; }

    Runtime::Color UnselectedColor() const { return unselectedColor; }
    void SetUnselectedColor(Runtime::Color color) { unselectedColor = color; }
    Runtime::Color SelectedColor() const { return selectedColor; }
    void SetSelectedColor(Runtime::Color color) { selectedColor = color; }
    Runtime::Text* LeftOption() const { return leftOption.Get(); }
    void SetLeftOption(Runtime::Text* label) { leftOption = label; }
    Runtime::Text* RightOption() const { return rightOption.Get(); }
    void SetRightOption(Runtime::Text* label) { rightOption = label; }

    void ToggleSwitch();
    // Raises the state's event even when the state does not change.
    void SetSwitch(bool state);
    // Shows the initial choice: no event.
    void SetSwitchDefault(bool state);
    void SetText(const std::string& leftOptionText, const std::string& rightOptionText);
    void UpdateTextColor();
    void TriggerOptionEvent();
    void TestSelection() const;

    bool Toggling() const { return _toggling; }
    float SwitchWidth() const { return _switchWidth; }
    float HighlightPosition(int option) const { return option == 1 ? _switchWidth * 1.5f : _switchWidth * 0.5f; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MoveHighlight(float x);

    Runtime::Event<> _onLeftOptionSelected;
    Runtime::Event<> _onRightOptionSelected;
    float _switchWidth = 0.0f;
    bool _toggling = false;
    Runtime::Tween _slide;
};

}  // namespace Tarnwick::Spades
