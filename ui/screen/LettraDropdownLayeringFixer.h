#pragma once

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Tarnwick {

// A dropdown's list is made with a canvas of its own, which would draw on the default layer: a moment
// after each enable, this puts its object's canvas on the sorting layer of the nearest canvas above.
class LettraDropdownLayeringFixer : public Runtime::Component {
public:
    static constexpr float FixDelaySeconds = 0.1f;

    // Waits, then copies the layer; ends with this component.
    Runtime::Task<> FixLayer();

protected:
    void OnEnable() override;
};

}  // namespace Tarnwick
