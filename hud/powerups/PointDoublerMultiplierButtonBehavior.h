#pragma once

#include "hud/powerups/IPointDoublerButtonBehavior.h"
#include "runtime/scene/Ref.h"
#include "table/powerups/TimedButtonController.h"

namespace Tarnwick::Spades {

// The multiplier version: the offer is whatever segment the countdown has reached.
class PointDoublerMultiplierButtonBehavior final : public IPointDoublerButtonBehavior {
public:
    // What a countdown destroyed under the button still offers: the doubler's plain ×2.
    static constexpr float FallbackMultiplier = 2;

    explicit PointDoublerMultiplierButtonBehavior(Runtime::Ref<TimedButtonController> timedButtonController)
        : _timedButtonController(timedButtonController) {}

    float GetMultiplierValue() override {
        const TimedButtonController* controller = _timedButtonController.Get();
        return controller ? controller->CurrentMultiplier() : FallbackMultiplier;
    }

private:
    Runtime::Ref<TimedButtonController> _timedButtonController;
};

}  // namespace Tarnwick::Spades
