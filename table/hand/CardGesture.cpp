#include "table/hand/CardGesture.h"

#include <cmath>
#include <numbers>

namespace Tarnwick::Spades {

bool IsCardDrag(Runtime::Vector2 press, Runtime::Vector2 now, const CardGestureThresholds& thresholds) {
    const float dx = now.x - press.x, dy = now.y - press.y;
    return std::sqrt(dx * dx + dy * dy) > thresholds.minimumSwipeTriggerDistance;
}

CardGestureKind ClassifyCardGesture(const CardPointerPath& press, const CardGestureThresholds& thresholds) {
    if (press.path.empty()) return CardGestureKind::None;
    const CardPointerSample& start = press.path.front();
    const CardPointerSample& end = press.release;
    // Once a drag, always a drag: a card pulled away and brought back to where it was is no tap.
    bool dragged = false;
    for (const CardPointerSample& sample : press.path)
        if (IsCardDrag(start.position, sample.position, thresholds)) dragged = true;
    if (!dragged) return CardGestureKind::Tap;
    if (!press.dragAllowed) return CardGestureKind::None;

    const double angle =
        std::atan2(end.position.y - start.position.y, end.position.x - start.position.x) * 180.0 / std::numbers::pi;
    // In the threshold's own precision, so that a gesture of exactly 0.3 s is no throw.
    const auto elapsed = static_cast<float>(end.time - start.time);
    if (angle >= thresholds.upwardSwipeMinAngle && angle <= thresholds.upwardSwipeMaxAngle &&
        elapsed < thresholds.throwTimeThreshold)
        return CardGestureKind::Throw;
    if (press.cardBottom > press.playLine) return CardGestureKind::DragToLine;
    return CardGestureKind::SnapBack;
}

}  // namespace Tarnwick::Spades
