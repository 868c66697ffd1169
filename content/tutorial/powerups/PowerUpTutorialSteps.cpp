/*
 * Stateless helpers that look up their services anew on each call, so a missing service only
 * affects that call. A toast passes through them in a fixed order: `PlaceToast` records where it
 * rests, `SlideIn` reads that position back, and `DismissToastThenDestroy` takes it away together
 * with its view. The pointer from `PointAt` belongs to the caller, who must dismiss it.
 */
#include "content/tutorial/powerups/PowerUpTutorialSteps.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades::PowerUpTutorialSteps {

std::shared_ptr<IUIPointerManager> PointerManager() { return GameSystems::TryGet<IUIPointerManager>(); }

std::unique_ptr<UIPointerController> PointAt(IUIPointerManager& manager, Runtime::RectTransform& target) {
    std::unique_ptr<UIPointerController> pointer = manager.SpawnPointer({0, 0, 0}, true);
    if (!pointer) return pointer;
    // A pointer without a hand transform is still faded in and returned; only the placing and the
    // bobbing are skipped.
    if (Runtime::RectTransform* hand = pointer->PointerTransform()) {
        hand->SetLocalPosition(UIPointerController::GetBottomEdgeCenter(target, *hand));
        pointer->MoveHandVertically();
    }
    pointer->FadePointerInTween(PointerFadeInSeconds);
    return pointer;
}

void PlaceToast(GenericToastPopup& toast) {
    Runtime::GameObject& object = toast.GetGameObject();
    // Read before `InitializeView`, which moves the toast away from this spot.
    const Runtime::Vector3 resting = object.GetTransform().LocalPosition();
    toast.InitializeView(MakeContext({{std::string(GenericToastPopup::StartingPositionKey), resting}}));
}

void SlideIn(GenericToastPopup& toast) { toast.ShowToastAnimation(toast.StartingPosition().y); }

void Log(std::string_view text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(text, LogCategory);
    else
        Runtime::PlatformLog::Info(std::string(LogCategory) + ": " + std::string(text));
}

void LogWarning(std::string_view text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogWarning(text, LogCategory);
    else
        Runtime::PlatformLog::Warning(std::string(LogCategory) + ": " + std::string(text));
}

void DismissToastThenDestroy(GenericToastPopup* toast, Runtime::GameObject& view) {
    if (toast && toast->IsShown()) {
        // The slide ends after this function has returned, so the lambda holds its own `Ref`
        // instead of the `view` reference, which could dangle by then.
        Runtime::Ref<Runtime::GameObject> going(&view);
        toast->Dismiss().OnComplete([going] {
            if (Runtime::GameObject* object = going.Get()) Runtime::Destroy(*object);
        });
        // The view has to stay alive here, or the slide would lose the toast it is moving.
        return;
    }
    Runtime::Destroy(view);
}

}  // namespace Tarnwick::Spades::PowerUpTutorialSteps
