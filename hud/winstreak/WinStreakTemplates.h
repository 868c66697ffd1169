#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class WinStreakBannerWidgetController;
class WinStreakInfoPopup;
class WinStreakSaveMePopup;
class WinStreakTierView;
class WinStreakWidgetController;

// The win-streak flame badge, the results popups' streak banner, the information popup and its rows,
// on the 1080 x 1920 reference canvas. The badge fills whatever it is placed in; its flame is drawn at
// BadgeSize and scaled by each placement's preset.
class WinStreakTemplates {
public:
    static constexpr const char* FlameWidgetId = "Widget.WinStreakFlameWidget";
    static constexpr const char* BannerId = "Widget.WinStreakBanner";
    static constexpr const char* TierId = "Widget.WinStreakTier";
    static constexpr const char* TierDividerId = "Widget.WinStreakTierDivider";
    static constexpr const char* InfoPopupId = "Popup.WinStreakInfoPopup";
    static constexpr const char* SaveMePopupId = "Popup.WinStreakSaveMePopup";

    static constexpr const char* BannerCaptionKey = "winStreakBanner_caption";
    static constexpr const char* InfoTitleKey = "winStreakInfo_title";
    static constexpr const char* InfoBodyKey = "winStreakInfo_body";
    static constexpr const char* SaveMeTitleKey = "winStreakSaveMe_title";
    static constexpr const char* SaveMeBodyKey = "winStreakSaveMe_body";
    static constexpr const char* SaveMeButtonKey = "winStreakSaveMe_button";
    static constexpr const char* SaveMePlayAgainKey = "winStreakSaveMe_playAgain";
    static constexpr const char* SaveMeFooterKey = "winStreakSaveMe_footer";

    static constexpr float BadgeSize = 100;
    static constexpr float BannerWidth = 860;
    static constexpr float BannerHeight = 130;
    static constexpr float TierWidth = 760;
    static constexpr float TierHeight = 120;

    static void Register(Runtime::TemplateRegistry& registry);
    static WinStreakWidgetController& BuildFlameWidget(Runtime::GameObject& root);
    static WinStreakBannerWidgetController& BuildBanner(Runtime::GameObject& root);
    static WinStreakTierView& BuildTier(Runtime::GameObject& root);
    static void BuildTierDivider(Runtime::GameObject& root);
    static WinStreakInfoPopup& BuildInfoPopup(Runtime::GameObject& root);
    static WinStreakSaveMePopup& BuildSaveMePopup(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
