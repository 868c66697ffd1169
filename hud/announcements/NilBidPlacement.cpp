/*
 * Turns a seat or a team into a marker held by PositionMarkers, then either snaps an announcement
 * image onto it or starts a move through a RepositionObject. The marker set is fetched again on
 * each call, so no pointer is kept between calls. When the marker set, the image or the
 * repositioner is missing, the call returns and everything stays where it was.
 */
#include "hud/announcements/NilBidPlacement.h"

#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades::NilBidPlacement {

namespace {

Runtime::RectTransform* IconOf(const PositionMarkers& markers, std::int32_t seat) {
    switch (seat) {
        case 0: return markers.playerAvatarIconRT.Get();
        case 1: return markers.leftOpponentAvatarIconRT.Get();
        case 2: return markers.partnerAvatarIconRT.Get();
        case 3: return markers.rightOpponentAvatarIconRT.Get();
        default: return nullptr;
    }
}

// The icon's place in the space `target` is laid out in.
Runtime::Vector3 InSpaceOf(const Runtime::RectTransform& target, Runtime::Vector3 world) {
    const Runtime::RectTransform* parent = target.Parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

}  // namespace

void PlaceOnAvatarIcon(std::int32_t seat, Runtime::RectTransform* image, Runtime::RectTransform* sparkburst,
                       float playerIconOffset, float partnerIconOffset) {
    auto* markers = PositionMarkers::Instance();
    Runtime::RectTransform* icon = markers ? IconOf(*markers, seat) : nullptr;
    if (!icon || !image) return;
    // The icon's world position is converted first because SetLocalPosition works in the parent's
    // space; the offsets below are therefore in the parent's units too.
    Runtime::Vector3 at = InSpaceOf(*image, icon->Position());
    // With the icon at y 100, offsets of 20 and 35 put seat 0 at 120 and seat 2 at 65; seats 1 and
    // 3 stay at 100.
    if (seat == 0) at.y += playerIconOffset;
    if (seat == 2) at.y -= partnerIconOffset;
    at.z = 0;
    image->SetSizeDelta(icon->SizeDelta());
    image->SetLocalScale(icon->LocalScale());
    image->SetLocalPosition(at);
    if (sparkburst) {
        sparkburst->SetSizeDelta(icon->SizeDelta());
        sparkburst->SetLocalPosition(at);
    }
}

void RepositionToCenter(std::int32_t seat, RepositionObject* repositioner) {
    auto* markers = PositionMarkers::Instance();
    // Callers pass seat -1 when they have no announcement markers, and that ends here as well.
    if (!markers || !repositioner || (seat != 0 && seat != 2)) return;
    repositioner->RepositionFromMarkerToMarker(nullptr, markers->screenCenterMarker);
}

void RepositionToScoreBoard(std::int32_t team, RepositionObject* repositioner) {
    auto* markers = PositionMarkers::Instance();
    if (!markers || !repositioner) return;
    if (team == 0) repositioner->RepositionFromMarkerToMarker(nullptr, markers->playerScoreBoardMarker);
    if (team == 1) repositioner->RepositionFromMarkerToMarker(nullptr, markers->opponentScoreBoardMarker);
}

}  // namespace Tarnwick::Spades::NilBidPlacement
