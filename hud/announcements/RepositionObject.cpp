/*
 * Starts tweens towards a marker, sharing one duration and one optional curve. One method moves
 * the stored target by its local position, the other moves the caller's transform by its anchored
 * position. The marker's position is read once, at the call, so a marker that moves later is not
 * followed.
 */
#include "hud/announcements/RepositionObject.h"

#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

Runtime::Tween RepositionObject::Shaped(Runtime::Tween tween) const {
    if (moveCurve) tween.SetEase(moveCurve);
    return tween;
}

Runtime::Tween RepositionObject::RepositionFromMarkerToMarker(const Marker&, const Marker& moveToMarker) {
    Runtime::RectTransform* target = targetRectTransform.Get();
    if (!target || !moveToMarker) return {};
    const Runtime::Vector3 to = moveToMarker->MarkerPosition();
    return Shaped(Runtime::Tweens::LocalMove(*target, {to.x, to.y, 0}, moveDuration));
}

Runtime::Tween RepositionObject::RepositionFromTransformToMarker(Runtime::RectTransform* sourceTransform,
                                                                 const Marker& moveToMarker) {
    if (!sourceTransform || !moveToMarker) return {};
    const Runtime::Vector3 to = moveToMarker->MarkerPosition();
    return Shaped(Runtime::Tweens::AnchorPos(*sourceTransform, {to.x, to.y}, moveDuration));
}

}  // namespace Tarnwick::Spades
