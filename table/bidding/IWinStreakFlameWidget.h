#pragma once

#include <cstdint>

namespace Tarnwick::Spades {

// The flame that shows the league's win-streak multiplier on the bid screen. The screen creates the
// flame's template and hands the multiplier to whichever component of it implements this.
class IWinStreakFlameWidget {
public:
    virtual ~IWinStreakFlameWidget() = default;
    virtual void SetupWidget(std::int32_t multiplier) = 0;
};

}  // namespace Tarnwick::Spades
