#pragma once

#include "dailydeal/TrophyDisplayData.h"

namespace Tarnwick {

// The trophy sets of the calendar: one per trophy of a three-trophy month (bronze, silver, gold, in
// the order earned) and the one set of a one-trophy month. The screens take their sets directly.
struct TrophiesCollectionDisplayData {
    TrophyDisplayData threeTrophyMonthImage1;
    TrophyDisplayData threeTrophyMonthImage2;
    TrophyDisplayData threeTrophyMonthImage3;
    TrophyDisplayData oneTrophyMonthImage;
};

}  // namespace Tarnwick
