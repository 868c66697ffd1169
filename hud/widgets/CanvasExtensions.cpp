/*
 * Projects a world point to the screen and then back onto the canvas's own rectangle, with one
 * camera for both steps so that the two conversions agree.
 */
#include "hud/widgets/CanvasExtensions.h"

#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransformUtility.h"

namespace Tarnwick::Spades {

Runtime::Vector3 CanvasExtensions::WorldToCanvasPosition(const Runtime::Canvas& canvas, Runtime::Vector3 worldPosition,
                                                         const Runtime::Camera* camera) {
    if (!camera) camera = Runtime::Camera::Main();
    const Runtime::Vector2 screen = Runtime::RectTransformUtility::WorldToScreenPoint(camera, worldPosition);
    const auto local =
        Runtime::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas.GetTransform(), screen, camera);
    // Callers cannot tell this result from a point that really lies at the origin.
    if (!local) return {0, 0, 0};
    return {local->x, local->y, 0};
}

}  // namespace Tarnwick::Spades
