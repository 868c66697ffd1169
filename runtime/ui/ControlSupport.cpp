/*
 * Two lookups shared by UI controls: one walks up from an object to its nearest enabled canvas and
 * takes the camera of that canvas's root, the other reaches the event system through the current
 * frame loop.
 */
#include "runtime/ui/ControlSupport.h"

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

const Camera* EventCameraFor(const GameObject& object) {
    for (const RectTransform* t = &object.GetTransform(); t; t = t->Parent()) {
        Canvas* canvas = t->Slots().canvas;
        // A disabled canvas does not end the walk.
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        Canvas* root = canvas->RootCanvas();
        return root->GetRenderMode() == Canvas::RenderMode::ScreenSpaceCamera ? root->WorldCamera() : nullptr;
    }
    return nullptr;
}

EventSystem* CurrentEventSystem() {
    FrameLoop* loop = FrameLoop::TryCurrent();
    UiSystem* ui = loop ? loop->FindExtension<UiSystem>() : nullptr;
    return ui ? &ui->Events() : nullptr;
}

}  // namespace Runtime
