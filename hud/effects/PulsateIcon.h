#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Tarnwick::Spades {

// Breathes an icon in and out for as long as it lives.
class PulsateIcon : public Runtime::Component {
public:
    // Template values: the object scaled (this one when none is set).
    float pulsateToScale = 1.05f;
    float pulseSpeed = 0.5f;
    Runtime::Ref<Runtime::GameObject> targetImage;

protected:
    Runtime::Task<> Start() override;

private:
    Runtime::Tween _pulse;
};

}  // namespace Tarnwick::Spades
