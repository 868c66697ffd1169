#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class ActionBar_CalendarButton;
class ActionBar_DailyGoalsButton;
class ActionBar_LeaguesButton;
class ActionBar_NewGameButton;

// The action bar's four feature buttons (calendar, leagues, new game, daily goals), each the shared
// button frame with its own component wired to the frame's parts and the extras it shows: the
// calendar's attention badge, the leagues button's multiplier badge, light circle, sparks and glow
// container, the new-game button's pulsing rim. All of it stays inside the 196 x 150 frame.
class ActionBarFeatureTemplates {
public:
    static constexpr const char* CalendarButtonId = "Widget.ActionBarButton.Calendar";
    static constexpr const char* LeaguesButtonId = "Widget.ActionBarButton.Leagues";
    static constexpr const char* NewGameButtonId = "Widget.ActionBarButton.NewGame";
    static constexpr const char* GoalsButtonId = "Widget.ActionBarButton.Goals";

    static constexpr const char* CalendarLabelKey = "actionBar_calendar";
    static constexpr const char* LeaguesLabelKey = "actionBar_leagues";
    static constexpr const char* NewGameLabelKey = "actionBar_newGame";
    static constexpr const char* GoalsLabelKey = "actionBar_goals";

    static constexpr const char* CalendarRoundsKey = "actionBar_calendar_roundsToUnlock";
    static constexpr const char* CalendarRoundKey = "actionBar_calendar_roundToUnlock";
    static constexpr const char* CalendarLevelKey = "actionBar_calendar_levelToUnlock";
    static constexpr const char* LeaguesRoundsKey = "actionBar_leagues_roundsToUnlock";
    static constexpr const char* LeaguesRoundKey = "actionBar_leagues_roundToUnlock";
    static constexpr const char* LeaguesLevelKey = "actionBar_leagues_levelToUnlock";
    static constexpr const char* NewGameGameKey = "actionBar_newGame_gameToUnlock";
    static constexpr const char* NewGameGamesKey = "actionBar_newGame_gamesToUnlock";
    static constexpr const char* NewGameRoundKey = "actionBar_newGame_roundToUnlock";
    static constexpr const char* NewGameRoundsKey = "actionBar_newGame_roundsToUnlock";

    static constexpr float BadgeSize = 48;

    static void Register(Runtime::TemplateRegistry& registry);
    static ActionBar_CalendarButton& BuildCalendarButton(Runtime::GameObject& root);
    static ActionBar_LeaguesButton& BuildLeaguesButton(Runtime::GameObject& root);
    static ActionBar_NewGameButton& BuildNewGameButton(Runtime::GameObject& root);
    static ActionBar_DailyGoalsButton& BuildGoalsButton(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
