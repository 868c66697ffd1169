#pragma once

#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/RectTransform.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick {

// A position and scale measured from a scene object, kept as data so that it can be read where the
// object itself is out of reach, and kept across scenes. The position is in the local space of the root
// canvas's rectangle.
class MarkerSO {
public:
    // The object it was measured from; null before the first measurement or once that object is gone.
    Runtime::RectTransform* MarkerTransform() const { return _markerTransform.Get(); }
    void SetMarkerTransform(Runtime::RectTransform* transform) {
        _markerTransform = RectRef(transform);
    }

    Runtime::Vector3 MarkerPosition() const { return {_markerPosition.x, _markerPosition.y, 0}; }
    Runtime::Vector2 MarkerScale() const { return _markerScale; }
    void SetMarkerPosition(float x, float y) { _markerPosition = {x, y}; }
    void SetMarkerScale(float x, float y) { _markerScale = {x, y}; }

private:
    RectRef _markerTransform;
    Runtime::Vector2 _markerPosition{};
    Runtime::Vector2 _markerScale{1, 1};
};

}  // namespace Tarnwick
