#pragma once

#include <cstdint>

#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Tarnwick::Spades {

// The flame badge that shows the league's win-streak multiplier. Whoever places it (the bid screen, the
// announcements, the results banner) creates the flame's template and hands the multiplier and the
// placement's look to whichever component of it implements this.
class IWinStreakFlameWidget {
public:
    virtual ~IWinStreakFlameWidget() = default;
    virtual void SetupWidget(std::int32_t multiplier, const WinStreakWidgetPresetSO& preset) = 0;
};

}  // namespace Tarnwick::Spades
