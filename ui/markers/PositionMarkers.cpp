/*
 * Manages the one live set of table-screen anchors: Awake claims the shared slot, Start fetches
 * the announcement canvas, and OnDestroy gives the slot up.
 */
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick {

void PositionMarkers::Awake() { InstanceSlot() = Ref<PositionMarkers>(this); }

Runtime::Task<> PositionMarkers::Start() {
    // With no provider set, the canvas field keeps the value it already had.
    if (const auto& provider = AnnouncementProvider()) announcementCanvas = Ref<Runtime::Canvas>(provider());
    return {};
}

void PositionMarkers::OnDestroy() {
    // A newer instance may have claimed the slot already; the older one must not clear it.
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

void PositionMarkers::RegisterAvatarMarker(int avatarPosition, Runtime::RectTransform* targetRectTransform) {
    switch (avatarPosition) {
        case 0: playerAvatarRectTransform = Rect(targetRectTransform); break;
        case 1: partnerAvatarRectTransform = Rect(targetRectTransform); break;
        case 2: leftOpponentAvatarRectTransform = Rect(targetRectTransform); break;
        case 3: rightOpponentAvatarRectTransform = Rect(targetRectTransform); break;
        default: break;
    }
}

}  // namespace Tarnwick
