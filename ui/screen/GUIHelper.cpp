/*
 * Polls a rectangle's anchored position once per frame until layout has moved it. The four public
 * forms only choose the axis, the point in the frame to resume at and whether there is a callback;
 * `WaitForAnchors` holds the one loop they share. Reaching the frame limit is not reported as a
 * failure: the log and the callback follow either way.
 */
#include "ui/screen/GUIHelper.h"

#include <cmath>
#include <memory>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"

namespace Tarnwick {

namespace {

float Position(const Runtime::GameObject& object, bool horizontal) {
    const Runtime::Vector2 at = object.GetTransform().AnchoredPosition();
    return horizontal ? at.x : at.y;
}

// Not yet moved far enough from where it started. A position that is not a number has not moved.
bool StillAt(float position, float startPos, float tolerance) { return !(std::fabs(position - startPos) >= tolerance); }

}  // namespace

Runtime::Task<> GUIHelper::WaitForXAnchorsToLoad(Runtime::RectTransform& gui, float startPos, float tolerance,
                                                 int maxFrames) {
    return WaitForAnchors(gui.GetGameObject(), true, startPos, tolerance, maxFrames, false, {});
}

Runtime::Task<> GUIHelper::WaitForYAnchorsToLoad(Runtime::RectTransform& gui, float startPos, float tolerance,
                                                 int maxFrames) {
    return WaitForAnchors(gui.GetGameObject(), false, startPos, tolerance, maxFrames, false, {});
}

Runtime::Task<> GUIHelper::WaitForXAnchorsToLoad(Runtime::RectTransform& gui, float startPos,
                                                 std::function<void()> callback, float tolerance, int maxFrames) {
    return WaitForAnchors(gui.GetGameObject(), true, startPos, tolerance, maxFrames, true, std::move(callback));
}

Runtime::Task<> GUIHelper::WaitForYAnchorsToLoad(Runtime::RectTransform& gui, float startPos,
                                                 std::function<void()> callback, float tolerance, int maxFrames) {
    return WaitForAnchors(gui.GetGameObject(), false, startPos, tolerance, maxFrames, true, std::move(callback));
}

// Bound to `owner`: when the rectangle's object is destroyed the wait ends without resuming.
Runtime::Task<> GUIHelper::WaitForAnchors(Runtime::GameObject& owner, bool horizontal, float startPos, float tolerance,
                                          int maxFrames, bool endOfFrame, std::function<void()> callback) {
    // Counts waits, not checks: a rectangle already far enough away ends with 0 frames and no
    // suspension, and so does a `maxFrames` of 0 or less.
    int frames = 0;
    float position = Position(owner, horizontal);
    // With `startPos` 0 and `tolerance` 0.1, a position of 0.05 keeps waiting while 0.2 or -0.2
    // ends the loop. A position that is not a number runs to the frame limit.
    while (StillAt(position, startPos, tolerance) && frames < maxFrames) {
        auto wait = endOfFrame ? Runtime::EndOfFrame() : Runtime::NextFrame();
        co_await wait;
        ++frames;
        position = Position(owner, horizontal);
    }
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log("waited " + std::to_string(frames) + " frames before the anchors were loaded", _debugCategory);
    // Runs after a timeout too, so a callback can't take it as proof that the rectangle has moved.
    if (callback) callback();
}

}  // namespace Tarnwick
