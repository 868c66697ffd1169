/*
 * Switches a set of objects on and off around a canvas group fade. SetActiveLoading starts either
 * a fade-in or Hide, and both take their token from _fade, so a new request or OnDestroy stops the
 * one before.
 */
#include "foundation/scenes/LoadingScreenObject.h"

#include "foundation/scenes/CanvasGroupFade.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::SceneManagement {

void LoadingScreenObject::SetLoadingScreenObjects(const std::vector<Runtime::GameObject*>& objects) {
    _loadingScreenObjects.assign(objects.begin(), objects.end());
}

void LoadingScreenObject::SetCanvasGroup(Runtime::CanvasGroup* group) { _canvasGroup = group; }

void LoadingScreenObject::SetActiveLoading(bool active) {
    if (_loadingScreenObjects.empty()) return;
    // Each request needs its own source: the cancelled one stays cancelled, and a token from it
    // would end the new fade or make Hide return before switching the objects off.
    _fade.Cancel();
    _fade = Runtime::CancellationTokenSource();
    _showing = active;
    if (active) {
        SetObjectsActive(true);
        CanvasGroupFade::FadeTo(_canvasGroup, 1, _duration, _fade.Token()).Forget();
    } else {
        Hide(_fade.Token()).Forget();
    }
}

Runtime::Task<> LoadingScreenObject::Hide(Runtime::CancellationToken token) {
    auto fade = CanvasGroupFade::FadeTo(_canvasGroup, 0, _duration, token);
    co_await fade;
    // A show that came during the fade owns the objects now.
    if (token.IsCancellationRequested()) co_return;
    SetObjectsActive(false);
}

void LoadingScreenObject::SetObjectsActive(bool active) {
    for (const auto& object : _loadingScreenObjects)
        if (auto* alive = object.Get()) alive->SetActive(active);
}

void LoadingScreenObject::OnDestroy() { _fade.Cancel(); }

}  // namespace Tarnwick::SceneManagement
