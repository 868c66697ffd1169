#pragma once

#include "dailydeal/DailyDealGameData.h"

namespace Tarnwick {

// The stamp a day's deal shows, one rule for every daily-deal view: a won (completed) day shows the
// stamp the service gave it; the deal being played shows the one the service will give it (by the day it was
// started on); any other day's deal is jeweled exactly when it is today's, read at the moment of asking.
struct DealStamp {
    static StampType Of(const DailyDealGameData& record);
    static bool IsJeweled(const DailyDealGameData& record) { return Of(record) == StampType::Jeweled; }
};

}  // namespace Tarnwick
