#pragma once

#include <cstdint>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class Image;
}

namespace Tarnwick::Spades {

// Turns an image round and round (a ray burst behind a reward, say).
class ImageRotator : public Runtime::Component {
public:
    enum class RotationDirection { Clockwise = 0, Anticlockwise = 1 };

    // Template values.
    Runtime::Ref<Runtime::Image> uiImage;
    float rotationSpeed = 90;  // degrees per second
    RotationDirection rotationDirection = RotationDirection::Clockwise;
    bool loop = true;
    std::int32_t numberOfLoops = 1;

    // Seconds per full turn.
    double TurnDuration() const;

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    Runtime::Tween _turn;
};

}  // namespace Tarnwick::Spades
