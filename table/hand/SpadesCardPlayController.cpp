/*
 * Fills in a hand's drop location on waking and passes hilight requests to it, doing nothing
 * without one.
 */
#include "table/hand/SpadesCardPlayController.h"

#include "table/cards/DropLocation.h"

namespace Tarnwick::Spades {

void SpadesCardPlayController::Awake() {
    if (!dropLocation) dropLocation = Runtime::Ref<DropLocation>(GetComponent<DropLocation>());
}

void SpadesCardPlayController::ShowDropHilight(bool show) {
    if (dropLocation) dropLocation->ShowHilight(show);
}

}  // namespace Tarnwick::Spades
