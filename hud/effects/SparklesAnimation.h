#pragma once

#include <vector>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Image;
}

namespace Tarnwick::Spades {

// Sparkles that spin and twinkle for ever, each at a speed of its own.
class SparklesAnimation : public Runtime::Component {
public:
    enum class RotationDirection { AllClockwise = 0, AllAnticlockwise = 1, AllRandom = 2 };

    // Template values. A sparkle twinkles through the canvas group on its object.
    std::vector<Runtime::Ref<Runtime::Image>> sparkleImages;
    float minRotationSpeed = 30;
    float maxRotationSpeed = 90;
    float minFadeSpeed = 0.5f;
    float maxFadeSpeed = 1.5f;
    RotationDirection rotationDirection = RotationDirection::AllRandom;

protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
