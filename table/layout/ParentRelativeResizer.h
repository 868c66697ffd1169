#pragma once

#include "runtime/scene/Component.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// Sizes a panel to a share of a reference rectangle, within limits.
class ParentRelativeResizer : public Runtime::Component {
public:
    float widthPercentage = 100;
    float heightPercentage = 100;
    bool enableMaxWidth = true;
    bool enableMaxHeight = true;
    float maxWidth = 0;
    float maxHeight = 0;
    RectRef parentRectTransform;
    RectRef elementRectTransform;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
