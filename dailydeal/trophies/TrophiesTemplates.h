#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class TrophiesView;

namespace TrophiesTemplates {

inline constexpr const char* MonthWidgetId = "CalendarTrophyMonthWidget";
inline constexpr const char* CabinetPageId = "Tab_TrophiesPage";

// The monthly trophy bar, built into `root` (the bar's own object, sized and placed by the caller: the
// daily-deal window lays it under the calendar, about 980 x 300 reference units).
TrophiesView& BuildTrophiesView(Runtime::GameObject& root);
// The trophy cabinet's page of the profile, as the profile's tab instantiates it.
void BuildCabinetPage(Runtime::GameObject& root);
// The cabinet's month widget part.
void Register(Runtime::TemplateRegistry& registry);

}  // namespace TrophiesTemplates

}  // namespace Tarnwick::Spades
