#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// The total-score widget the table may show beside the team widgets; the table creates it from its
// asset and then prepares it.
class ITotalScoreWidget : public Runtime::Component {
public:
    virtual void InitializeWidget() = 0;
};

}  // namespace Tarnwick::Spades
