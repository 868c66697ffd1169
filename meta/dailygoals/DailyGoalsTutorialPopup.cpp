/*
 * Closes the tutorial, ignoring requests made while it is already closing.
 */
#include "meta/dailygoals/DailyGoalsTutorialPopup.h"

namespace Tarnwick::Spades {

void DailyGoalsTutorialPopup::ClosePopup() {
    if (!IsClosing()) CloseAsVoid();
}

}  // namespace Tarnwick::Spades
