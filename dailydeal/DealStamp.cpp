/*
 * Picks a record's stamp by ordered tests: the stored day state of a completed record, then the
 * running deal, then the calendar date.
 */
#include "dailydeal/DealStamp.h"

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/IDailyDealService.h"
#include "foundation/core/GameSystems.h"

namespace Tarnwick {

StampType DealStamp::Of(const DailyDealGameData& record) {
    if (record.completionStatus) {
        const bool jeweled = record.dayState == DayState::NotEligibleJeweledStamp ||
                             record.dayState == DayState::PresentDayJeweledStamped;
        return jeweled ? StampType::Jeweled : StampType::Regular;
    }
    // Must precede the date test: a deal started on the 5th and still played on the 6th no longer
    // matches today, yet keeps the stamp of its starting day.
    if (auto service = GameSystems::TryGet<IDailyDealService>(); service && service->IsActive()) {
        const auto current = service->GetCurrentGameData();
        if (current && current->gameId == record.gameId) return service->GetCurrentStampType();
    }
    return DailyDealCalendar::SameDay(record.dateTime, DailyDealCalendar::Today()) ? StampType::Jeweled
                                                                                    : StampType::Regular;
}

}  // namespace Tarnwick
