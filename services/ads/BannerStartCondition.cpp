/*
 * Evaluates one named condition against the game controller's external context, anew at each call,
 * so callers asking at different times can get different answers; without a condition system the
 * answer lets the banner show.
 */
#include "services/ads/BannerStartCondition.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "table/GameController.h"

namespace Tarnwick::Ads {

bool BannerStartCondition::CanHideBannerOnStart() {
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    if (!conditions) {
        Runtime::PlatformLog::Error("Banner: no IConditionSystem to evaluate \"" + std::string(ConditionName) +
                                    "\"; the banner is not held back");
        return false;
    }
    return conditions->Evaluate(ConditionName, *Spades::GameController::externalContext());
}

}  // namespace Tarnwick::Ads
