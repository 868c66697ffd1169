#include "ui/loading/LoadingWidgetManager.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::Spades {

void LoadingWidgetManager::SetMainCanvasGroup(Runtime::CanvasGroup* group) { _mainCanvasGroup = group; }
void LoadingWidgetManager::SetCanvas(Runtime::GameObject* canvas) { _canvas = canvas; }

void LoadingWidgetManager::Awake() {
    if (auto* live = Instance(); live != nullptr && live != this) {
        _isDuplicate = true;
        Runtime::Destroy(GetGameObject());
        return;
    }
    InstanceSlot() = Runtime::Ref<LoadingWidgetManager>(this);
    if (!GetTransform().Parent()) Runtime::DontDestroyOnLoad(GetGameObject());
}

Runtime::Task<> LoadingWidgetManager::Start() {
    // Transparent to begin with, even when the template leaves the canvas on; a Show that came first
    // keeps its fade.
    if (!_isDuplicate && !isSpinning) {
        if (auto* group = _mainCanvasGroup.Get()) group->SetAlpha(0);
    }
    return {};
}

void LoadingWidgetManager::OnDestroy() {
    _fade.Kill();
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

void LoadingWidgetManager::Show() {
    isSpinning = true;
    // A hide still fading is cancelled with its completion: it must not switch off what this shows.
    _fade.Kill();
    if (auto* canvas = _canvas.Get()) canvas->SetActive(true);
    if (auto* group = _mainCanvasGroup.Get()) {
        _fade = Runtime::Tweens::Fade(*group, 1, _appearanceDurationSeconds);
        _fade.SetOwner(GetGameObject());
    }
}

void LoadingWidgetManager::Hide() {
    _fade.Kill();
    auto* group = _mainCanvasGroup.Get();
    if (!group) {
        FinishHide();
        return;
    }
    _fade = Runtime::Tweens::Fade(*group, 0, _appearanceDurationSeconds);
    // The completion touches the manager: the fade dies with it.
    _fade.SetOwner(GetGameObject());
    _fade.OnComplete([this] { FinishHide(); });
}

void LoadingWidgetManager::FinishHide() {
    if (auto* canvas = _canvas.Get()) canvas->SetActive(false);
    isSpinning = false;
}

}  // namespace Tarnwick::Spades
