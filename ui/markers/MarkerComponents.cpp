/*
 * Components that report their object's place to the markers of the table screen. Four of them
 * hand their own transform to the live PositionMarkers as soon as they start. The fifth waits for
 * the layout to settle, then converts its position from world to screen to root canvas space and
 * stores the numbers in a marker asset. All of them find the instance through one helper that logs
 * when there is none.
 */
#include "ui/markers/MarkerComponents.h"

#include <string>

#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransformUtility.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick {

namespace {

// The instance is set in PositionMarkers::Awake, so a marker has to start after that. Callers must
// handle null, but need not log it again.
PositionMarkers* MarkersFor(const Runtime::Component& marker) {
    PositionMarkers* markers = PositionMarkers::Instance();
    if (!markers) {
        Runtime::PlatformLog::Error("Marker on '" + marker.GetGameObject().Name() +
                                    "' started with no PositionMarkers in the scene; its anchor is not set");
    }
    return markers;
}

}  // namespace

Runtime::Task<> SetAvatarPositionMarker::Start() {
    // The enum's numbers are the positions RegisterAvatarMarker switches on; the two must change
    // together.
    if (auto* markers = MarkersFor(*this)) markers->RegisterAvatarMarker(static_cast<int>(playerType), &GetTransform());
    return {};
}

Runtime::Task<> SetPlayerCardsMarker::Start() {
    if (auto* markers = MarkersFor(*this)) markers->RegisterPlayerCardsMarker(&GetTransform());
    return {};
}

Runtime::Task<> SetTextToolTipsMarker::Start() {
    if (auto* markers = MarkersFor(*this)) markers->SetTextToolTipsMarker(&GetTransform());
    return {};
}

Runtime::Task<> SetTextToolTImageipsMarker::Start() {
    if (auto* markers = MarkersFor(*this)) markers->SetTextImageToolTipsMarker(&GetTransform());
    return {};
}

Runtime::Task<> SetPositionMarker::Start() {
    auto settle = Runtime::Delay(SettleMilliseconds);
    co_await settle;
    // The result is dropped because Measure logs its own failures.
    Measure();
}

// Every check comes before the first write, so a failed measurement leaves the asset with its
// earlier values.
bool SetPositionMarker::Measure() {
    const std::string name = GetGameObject().Name();
    if (!positionMarker) {
        Runtime::PlatformLog::Error("SetPositionMarker on '" + name + "' has no marker asset to measure into");
        return false;
    }
    PositionMarkers* markers = MarkersFor(*this);
    Runtime::Canvas* root = markers ? markers->rootCanvas.Get() : nullptr;
    if (!root) {
        // When the markers themselves are missing, MarkersFor has already logged it; only the
        // missing canvas is reported here.
        if (markers)
            Runtime::PlatformLog::Error("SetPositionMarker on '" + name + "': PositionMarkers has no root canvas");
        return false;
    }
    // An overlay canvas's world is the screen itself; only a camera canvas goes through its camera.
    const Runtime::Camera* camera =
        root->GetRenderMode() == Runtime::Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : root->WorldCamera();
    const Runtime::Vector2 screen =
        Runtime::RectTransformUtility::WorldToScreenPoint(camera, GetTransform().Position());
    // The same camera must serve both conversions, or the point would be read back through a
    // different projection than the one that produced it.
    const auto local =
        Runtime::RectTransformUtility::ScreenPointToLocalPointInRectangle(root->GetTransform(), screen, camera);
    if (!local) {
        Runtime::PlatformLog::Error("SetPositionMarker on '" + name +
                                    "': the root canvas is seen edge-on, the marker keeps its last position");
        return false;
    }
    positionMarker->SetMarkerTransform(&GetTransform());
    positionMarker->SetMarkerPosition(local->x, local->y);
    // This is the object's own scale relative to its parent; scaling by its ancestors is not
    // included.
    const Runtime::Vector3 scale = GetTransform().LocalScale();
    positionMarker->SetMarkerScale(scale.x, scale.y);
    return true;
}

}  // namespace Tarnwick
