#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CalendarDayHeaderView;
class CalendarDayStamp;
class CalendarDayView;

// The calendar's parts on the 1080 x 1920 reference canvas: the weekday name, the blank, the five looks
// of a day (an eligible past day in white, today in gold, a future day greyed, a day won late with the
// regular stamp, a day won on its own day with the jeweled stamp), the two stamps a landing puts on a
// day, and the stamp announcement that flies the won stamp onto its day and on to the trophy bar.
class CalendarTemplates {
public:
    static constexpr const char* HeaderId = "CalendarDayHeaderTemplate";
    static constexpr const char* BlankId = "CalendarBlankDay";
    static constexpr const char* EligiblePastId = "CalendarEligiblePast";
    static constexpr const char* EligibleCurrentId = "CalendarEligibleCurrent";
    static constexpr const char* RegularStampId = "CalendarNotEligibleRegularStamp";
    static constexpr const char* JeweledStampId = "CalendarNotEligibleJeweledStamp";
    static constexpr const char* FutureId = "CalendarNotEligibleFuture";
    static constexpr const char* DayRegularStampId = "DayRegularStampTemplate";
    static constexpr const char* DayJeweledStampId = "DayJeweledStampTemplate";
    static constexpr const char* StampAnnouncementId = "Announcement.CalendarDayStamp";
    static constexpr const char* StampCaptionKey = "announcement_calendarDayStamp";

    // A grid slot; the cell inside it keeps a margin to its neighbours.
    static constexpr float CellWidth = 136;
    static constexpr float CellHeight = 124;
    static constexpr float HeaderHeight = 64;
    static constexpr float CellMargin = 5;
    static constexpr float StampSize = 108;
    // The announcement's stamp, which shrinks by CalendarDayStamp::LandingScale onto its day.
    static constexpr float AnnouncementStampSize = 760;
    // When the announcement's stamp leaves for its day, and when the announcement ends.
    static constexpr double FlightStartSeconds = 0.8;
    static constexpr double AnnouncementSeconds = 2.4;

    static void Register(Runtime::TemplateRegistry& registry);

    static CalendarDayHeaderView& BuildHeader(Runtime::GameObject& root);
    static void BuildBlank(Runtime::GameObject& root);
    static CalendarDayView& BuildEligiblePast(Runtime::GameObject& root);
    static CalendarDayView& BuildEligibleCurrent(Runtime::GameObject& root);
    static CalendarDayView& BuildFuture(Runtime::GameObject& root);
    static CalendarDayView& BuildStamped(Runtime::GameObject& root, bool jeweled);
    static void BuildDayStamp(Runtime::GameObject& root, bool jeweled);
    static CalendarDayStamp& BuildStampAnnouncement(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
