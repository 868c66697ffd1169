#pragma once

#include <memory>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Canvas.h"
#include "ui/markers/MarkerSO.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// Moves a part of an announcement onto a marker of the table (a score board, the screen's centre, the
// leagues button), always over the same time and along the same curve.
class RepositionObject : public Runtime::Component {
public:
    using Marker = std::shared_ptr<MarkerSO>;

    float moveDuration = 0.3f;
    // None eases with the tween library's default.
    std::shared_ptr<const Runtime::AnimationCurve> moveCurve;
    RectRef targetRectTransform;
    Runtime::Ref<Runtime::Canvas> parentCanvas;

    // The target's local position to the marker's (z 0); `moveFromMarker` is not read. Nothing (an
    // inactive tween) without a target or a marker.
    Runtime::Tween RepositionFromMarkerToMarker(const Marker& moveFromMarker, const Marker& moveToMarker);
    // The anchored position of `sourceTransform` to the marker's x and y.
    Runtime::Tween RepositionFromTransformToMarker(Runtime::RectTransform* sourceTransform, const Marker& moveToMarker);
    void SetTarget(Runtime::RectTransform* target) { targetRectTransform = RectRef(target); }

private:
    Runtime::Tween Shaped(Runtime::Tween tween) const;
};

}  // namespace Tarnwick::Spades
