#pragma once

#include <cstdint>
#include <memory>

#include "dailydeal/DailyDealGameData.h"
#include "dailydeal/IDailyDealService.h"
#include "dailydeal/calendar/CalendarView.h"
#include "hud/announcements/AnnouncementContextSetter.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"

namespace Runtime {
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CalendarDayView;
class TrophiesView;

// The flying stamp of the calendar's stamp announcement: it fades in over the window, drops onto the
// won day (which then wears the stamp), flies on to the trophy bar's stamp icon, updates the bar's
// count there and fades away. The announcement's own timeline starts the flight. Its context, filled
// by the calendar: "stampType", "calendarView", "trophiesView", "stampDateTime", "dayView" and
// "dayRuntimeData"; without the first four it only fades in.
class CalendarDayStamp : public Runtime::Component {
public:
    static constexpr const char* StampTypeKey = "stampType";
    static constexpr const char* CalendarViewKey = "calendarView";  // std::shared_ptr<Runtime::Ref<CalendarView>>
    static constexpr const char* TrophiesViewKey = "trophiesView";  // std::shared_ptr<Runtime::Ref<TrophiesView>>
    static constexpr const char* StampDateTimeKey = "stampDateTime";
    static constexpr const char* DayViewKey = "dayView";  // std::shared_ptr<Runtime::Ref<CalendarDayView>>
    static constexpr const char* DayRuntimeDataKey = "dayRuntimeData";  // std::shared_ptr<CalendarView::DayRuntimeData>
    static constexpr float LandingScale = 0.12f;
    static constexpr double FadeSeconds = 0.3;
    static constexpr double FlightSeconds = 0.3;
    static constexpr double RestOnDaySeconds = 0.5;

    // --- Template values ---
    Runtime::Ref<AnnouncementContextSetter> contextSetter;
    RectRef announcementStampTransform;
    RectRef smallSparklesTransform;
    Runtime::Ref<Runtime::Image> announcementStampImage;
    Runtime::Ref<Runtime::CanvasGroup> announcementStampCanvasGroup;
    Runtime::Ref<Runtime::CanvasGroup> glowCanvasGroup;
    Runtime::Ref<Runtime::ParticleSystem> sparkburst;

    // --- From the context ---
    Runtime::Ref<CalendarView> calendarView;
    Runtime::Ref<TrophiesView> trophiesView;
    StampType stampType = StampType::Regular;
    CalendarView::DayRuntimeData dayData;
    std::int32_t currentStampCount = 0;

    // Started by the announcement's timeline: the stamp drops onto the day, then flies to the bar.
    void StartStampAnimation();

    bool HasDay() const { return _ready; }
    // Set once the stamp has been put on the day cell.
    bool HasStampedDay() const { return _stampedDay; }

protected:
    Runtime::Task<> Start() override;

private:
    Runtime::Task<> ReadStampCount(Runtime::DateTime day);
    void OnLandedOnDay();
    void OnReachedTrophyBar();
    // A world position in the local space of the stamp's parent.
    Runtime::Vector2 InStampSpace(const Runtime::RectTransform& target) const;

    std::shared_ptr<IDailyDealService> dailyDealService;
    bool _ready = false;
    bool _stampedDay = false;
};

}  // namespace Tarnwick::Spades
