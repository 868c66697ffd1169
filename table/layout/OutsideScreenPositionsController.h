#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// Four markers just outside the screen, for widgets that slide off it. The latest one made serves.
class OutsideScreenPositionsController : public Runtime::Component {
public:
    float paddingToScreenEdge = 0;
    RectRef topMarker;
    RectRef bottomMarker;
    RectRef leftMarker;
    RectRef rightMarker;
    RectRef centerMarker;

    static OutsideScreenPositionsController* Instance() { return _instance.Get(); }

protected:
    void Awake() override;

private:
    static inline Runtime::Ref<OutsideScreenPositionsController> _instance;
};

}  // namespace Tarnwick::Spades
