#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class DailyGoalsTutorialPopup;
class DailyGoalsWindowPopup;
class DailyGoalWidgetView;

// The daily-goals window, its goal card and its tutorial on the 1080 x 1920 reference canvas: a light
// panel with the title, the time left in the day, the goals' bar and a two-by-two grid of cards, each a
// dark face with its number that turns over to a gold one.
class DailyGoalsTemplates {
public:
    static constexpr const char* WindowId = "Popup.DailyGoalsWindowPopup";
    static constexpr const char* TutorialId = "Popup.DailyGoalsTutorial";
    static constexpr const char* GoalCardId = "Widget.DailyGoalCard";

    static constexpr const char* TitleKey = "dailyGoals_title";
    static constexpr const char* TimerKey = "dailyGoals_timer";
    static constexpr const char* BonusKey = "dailyGoals_bonus";
    static constexpr const char* HowItWorksKey = "dailyGoals_howItWorks";
    static constexpr const char* CardFrontKey = "dailyGoals_cardFront";
    static constexpr const char* CardBackKey = "dailyGoals_cardBack";
    static constexpr const char* TutorialTitleKey = "dailyGoalsTutorial_title";
    static constexpr const char* TutorialPageKeys[3] = {"dailyGoalsTutorial_page1", "dailyGoalsTutorial_page2",
                                                        "dailyGoalsTutorial_page3"};

    static constexpr float WindowWidth = 980;
    static constexpr float WindowHeight = 1580;
    static constexpr float CardWidth = 420;
    static constexpr float CardHeight = 440;

    static void Register(Runtime::TemplateRegistry& registry);
    static DailyGoalsWindowPopup& BuildWindow(Runtime::GameObject& root);
    static DailyGoalWidgetView& BuildGoalCard(Runtime::GameObject& root);
    static DailyGoalsTutorialPopup& BuildTutorial(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
