#pragma once

#include "runtime/scene/Component.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// Pins its object to a team's score widget, which may appear after it.
class MoveToScoreWidget : public Runtime::Component {
public:
    bool _isPlayer = true;
    RectRef _targetTransform;

protected:
    Runtime::Task<> Start() override;
    void Update() override;

private:
    void Resolve();
};

}  // namespace Tarnwick::Spades
