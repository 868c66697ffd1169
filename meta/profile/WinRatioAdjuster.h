#pragma once

#include "runtime/scene/Component.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// Places the win-ratio marker along its bar: at `leftOffset` with no win, at the far end less
// `rightOffset` with every game won.
class WinRatioAdjuster : public Runtime::Component {
public:
    // Template values.
    RectRef marker;
    float leftOffset = 0;
    float rightOffset = 0;

    float TargetPercentage() const { return _targetPercentage; }
    void AdjustChildPosition();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    RectRef _parent;
    float _targetPercentage = 0;
};

}  // namespace Tarnwick::Spades
