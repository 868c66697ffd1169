#include "ui/popups/effects/PopupTransitionEffects.h"

#include <exception>
#include <utility>

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/popups/effects/FadeTransitionEffect.h"
#include "ui/popups/effects/TransitionTasks.h"

namespace Tarnwick::Spades {

void PopupTransitionEffects::Awake() { _rectTransform = &GetTransform(); }

Runtime::Task<> PopupTransitionEffects::ExecuteEffect(BaseTransitionEffect* effect, bool isShowing) {
    if (!effect) return Runtime::CompletedTask();
    // A component always has its own rectangle; one that has not woken yet uses it too.
    Runtime::RectTransform& rect = _rectTransform ? *_rectTransform : GetTransform();
    try {
        return isShowing ? effect->Show(rect, duration, showEase) : effect->Hide(rect, duration, hideEase);
    } catch (...) {
        return Runtime::FromException(std::current_exception());
    }
}

Runtime::Task<> PopupTransitionEffects::Show() {
    if (IsDestroyed()) co_return;
    ++_transitions;
    GetGameObject().SetActive(true);
    // An effect destroyed while it plays (its object went, this one did not) counts as played.
    auto effect = EndedOrAbandoned(ExecuteEffect(showEffect.Get(), true));
    co_await effect;
    _onShow.Invoke();
}

Runtime::Task<> PopupTransitionEffects::Hide() {
    if (IsDestroyed()) return RunHide(nullptr, 0, Runtime::CompletedTask(), _onHide);
    const unsigned transition = ++_transitions;
    return RunHide(Runtime::Ref<PopupTransitionEffects>(this), transition,
                   EndedOrAbandoned(ExecuteEffect(hideEffect.Get(), false)), _onHide);
}

// Not bound to the component: it goes on when the component was destroyed during the hide, touching it
// only through the reference, and raises the event it shares.
Runtime::Task<> PopupTransitionEffects::RunHide(Runtime::Ref<PopupTransitionEffects> self, unsigned transition,
                                                Runtime::Task<> effect, std::shared_ptr<Runtime::Event<>> onHide) {
    co_await effect;
    PopupTransitionEffects* alive = self.Get();
    if (alive && alive->_transitions == transition) alive->GetGameObject().SetActive(false);
    onHide->Invoke();
}

PopupTransitionEffects& PopupTransitionEffects::AddFading(Runtime::GameObject& root, float seconds) {
    auto& group = root.AddComponent<Runtime::CanvasGroup>();
    auto& fade = root.AddComponent<FadeTransitionEffect>();
    fade.canvasGroup = Runtime::Ref<Runtime::CanvasGroup>(&group);
    auto& transitions = root.AddComponent<PopupTransitionEffects>();
    transitions.showEffect = Runtime::Ref<BaseTransitionEffect>(&fade);
    transitions.hideEffect = Runtime::Ref<BaseTransitionEffect>(&fade);
    transitions.duration = seconds;
    return transitions;
}

}  // namespace Tarnwick::Spades
