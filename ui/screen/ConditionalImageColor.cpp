/*
 * Picks one of two colours for an image from the result of a named condition. The work happens
 * only in `OnEnable`, so a condition that changes while the object stays enabled shows at the next
 * enable. Without an image it stops before the condition is evaluated.
 */
#include "ui/screen/ConditionalImageColor.h"

#include <exception>

#include "foundation/core/GameSystems.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"
#include "table/GameExternalContext.h"

namespace Tarnwick::Spades {

void ConditionalImageColor::OnEnable() {
    Runtime::Image* image = imageToColor.Get();
    if (!image) {
        Runtime::PlatformLog::Error("Conditional image colour on '" + Name() + "': no image to colour");
        return;
    }
    // Starts as failed, so a missing condition system or an evaluation that throws still reaches
    // `SetColor` below, with `failedColor`.
    bool passed = false;
    if (auto conditions = GameSystems::TryGet<IConditionSystem>()) {
        try {
            passed = conditions->Evaluate(conditionName, *GameExternalContext());
        } catch (...) {
            Runtime::PlatformLog::Error("Conditional image colour on '" + Name() + "': the condition '" +
                                        conditionName + "' could not be evaluated (" +
                                        Runtime::Diagnostics::DescribeException(std::current_exception()) + ")");
        }
    } else {
        Runtime::PlatformLog::Error("Conditional image colour on '" + Name() + "': no condition system for '" +
                                    conditionName + "'");
    }
    image->SetColor(passed ? passedColor : failedColor);
}

}  // namespace Tarnwick::Spades
