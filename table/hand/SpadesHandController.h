#pragma once

#include "table/hand/SpadesCardFanController.h"

namespace Tarnwick::Spades {

// A seat's hand. The flags are kept for the scene's sake; the base class's hand flag decides.
class SpadesHandController : public SpadesCardFanController {
public:
    bool isPlayerHand = false;
    bool isSidePlayer = false;
};

}  // namespace Tarnwick::Spades
