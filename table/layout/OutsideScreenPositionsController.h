#pragma once

#include <string_view>

#include "foundation/core/ProcessState.h"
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

    static OutsideScreenPositionsController* Instance() { return InstanceSlot().Get(); }

protected:
    void Awake() override;

private:
    // The positions belong to the table of the running scene.
    struct InstanceState {
        static constexpr std::string_view Name = "OutsideScreenPositionsController";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<OutsideScreenPositionsController> _instance;
    };
    static Runtime::Ref<OutsideScreenPositionsController>& InstanceSlot() {
        return ProcessState::Of<InstanceState>()._instance;
    }
};

}  // namespace Tarnwick::Spades
