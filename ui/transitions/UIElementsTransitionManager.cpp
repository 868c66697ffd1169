/*
 * Awake claims a process-wide slot for the first manager and destroys the scene object of a later
 * one, so Instance keeps giving the same component. TransitionUIElement looks up the transition on
 * the element at each call and hands the callback over to it; the manager stores nothing about the
 * elements.
 */
#include "ui/transitions/UIElementsTransitionManager.h"

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "ui/transitions/UITransitionBase.h"

namespace Tarnwick::Spades {

namespace {
void LogWarning(std::string_view text) {
    if (auto debug = Tarnwick::GameSystems::TryGet<IDebug>())
        debug->LogWarning(text);
    else
        Runtime::PlatformLog::Warning(text);
}
}  // namespace

void UIElementsTransitionManager::Awake() {
    if (UIElementsTransitionManager* existing = InstanceSlot().Get(); existing && existing != this) {
        Runtime::Destroy(GetGameObject());
        return;
    }
    InstanceSlot() = Runtime::Ref<UIElementsTransitionManager>(this);
    Runtime::DontDestroyOnLoad(GetGameObject());
}

void UIElementsTransitionManager::TransitionUIElement(Runtime::RectTransform& uiElement, bool transitionIn,
                                                      std::function<void()> onComplete) {
    // The lookup asks for the base type, so the manager needs no knowledge of which kind of
    // transition the element carries.
    auto* transition = uiElement.GetGameObject().GetComponent<UITransitionBase>();
    if (!transition) {
        LogWarning("No UITransition component found on the UI element.");
        return;
    }
    if (transitionIn)
        transition->TransitionIn(std::move(onComplete));
    else
        transition->TransitionOut(std::move(onComplete));
}

}  // namespace Tarnwick::Spades
