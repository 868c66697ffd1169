#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class DailyDealWindowPopup;

// The daily-deal window on the 1080 x 1920 reference canvas, kept clear of the action bar's strip: the
// title between the help and close buttons, the calendar's panel (the month between its arrows, the
// weekday row and the grid), the month's trophy bar, and the footer: the play, replay or quit button
// with the trophies button beside it, or, once every day is played, the line that says so above the
// countdown to midnight.
class DailyDealWindowTemplates {
public:
    static constexpr const char* PopupId = "Popup.DailyDealWindowPopup";
    static constexpr const char* TitleKey = "dailyDeal_windowTitle";
    static constexpr const char* PlayKey = "dailyDeal_playButton";
    static constexpr const char* ReplayKey = "dailyDeal_replayButton";
    static constexpr const char* QuitKey = "dailyDeal_quitButton";
    static constexpr const char* NoEligibleDaysKey = "dailyDeal_noEligibleDays";
    static constexpr const char* TrophiesKey = "Tab_TrophiesPage";

    // Below the window's top edge: the calendar's panel, the trophy bar, the footer's centre.
    static constexpr float PanelTop = 175;
    static constexpr float PanelWidth = 1000;
    static constexpr float PanelHeight = 952;
    static constexpr float TrophiesTop = PanelTop + PanelHeight + 16;
    static constexpr float TrophiesHeight = 300;
    static constexpr float FooterCentre = TrophiesTop + TrophiesHeight + 140;

    static void Register(Runtime::TemplateRegistry& registry);
    static DailyDealWindowPopup& BuildPopup(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
