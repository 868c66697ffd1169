#pragma once

#include "runtime/scene/Component.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// Sizes a panel to the table less the given margins and centres it on the table.
class ResizeToTable : public Runtime::Component {
public:
    // The panel sits this many canvas units below the table's centre, clear of the bottom bar.
    static constexpr float VerticalShift = 33;

    float topOffset = 0;
    float bottomOffset = 0;
    float leftOffset = 0;
    float rightOffset = 0;
    RectRef targetRect;

protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
