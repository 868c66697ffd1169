/*
 * Dims and clears the screen by tweening the alpha of a canvas group, keeping the object active
 * until a fade-out has finished. Without a group, it switches at once.
 */
#include "ui/popups/PopupOverlay.h"

#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::Spades {

void PopupOverlay::Enable(float alpha) {
    // Activated before the group is checked, so the overlay appears even when there is nothing to
    // fade.
    GetGameObject().SetActive(true);
    Runtime::CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr) return;
    // Killed without completing: a pending deactivation of a fade-out never fires.
    Runtime::Tweens::Kill(*group);
    Runtime::Tweens::Fade(*group, alpha, _appearanceDuration);
}

void PopupOverlay::Disable() {
    Runtime::CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    Runtime::Tweens::Kill(*group);
    // The callback holds a handle instead of this, so it does nothing if the object is gone by
    // then.
    Runtime::Ref<Runtime::GameObject> overlayObject(GetGameObject());
    Runtime::Tweens::Fade(*group, 0.0f, _appearanceDuration).OnComplete([overlayObject] {
        if (Runtime::GameObject* object = overlayObject.Get()) object->SetActive(false);
    });
}

void PopupOverlay::OnDestroy() {
    if (Runtime::CanvasGroup* group = _canvasGroup.Get()) Runtime::Tweens::Kill(*group);
}

}  // namespace Tarnwick::Spades
