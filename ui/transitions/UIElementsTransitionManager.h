#pragma once

#include <functional>
#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/RectTransform.h"

namespace Tarnwick::Spades {

// Runs the transition of any head-up display element given only the element. One lives for the whole
// run: it survives scene loads, and a second one created later destroys its own scene object.
class UIElementsTransitionManager : public Runtime::Component {
public:
    // The live manager, or null before one woke (or after it was destroyed).
    static UIElementsTransitionManager* Instance() { return InstanceSlot().Get(); }

    // Calls the element's transition in or out and returns at once; the animation runs on. An element
    // without a transition is reported by a warning and left alone (onComplete is not called).
    void TransitionUIElement(Runtime::RectTransform& uiElement, bool transitionIn, std::function<void()> onComplete);

protected:
    void Awake() override;

private:
    // The transitions are kept across scene changes with their object.
    struct InstanceState {
        static constexpr std::string_view Name = "UIElementsTransitionManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<UIElementsTransitionManager> _instance;
    };
    static Runtime::Ref<UIElementsTransitionManager>& InstanceSlot() {
        return ProcessState::Of<InstanceState>()._instance;
    }
};

}  // namespace Tarnwick::Spades
