#pragma once

#include "runtime/scene/Ref.h"
#include "table/hand/SpadesHandController.h"

namespace Tarnwick::Spades {

class DropLocation;

// A hand with a place cards may be dropped on, found on its own object when none is given.
class SpadesCardPlayController : public SpadesHandController {
public:
    Runtime::Ref<DropLocation> dropLocation;
    void ShowDropHilight(bool show);

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
