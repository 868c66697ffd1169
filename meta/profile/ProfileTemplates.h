#pragma once

#include <functional>

#include "ui/tabs/themed/TabSystem.h"

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class PlayerProfilePopup;

// The player profile popup, its three tab pages and the pieces of the games-per-day graph, on the
// 1080 x 1920 reference canvas.
class ProfileTemplates {
public:
    static constexpr const char* PopupId = "Popup.PlayerProfilePopup";
    static constexpr const char* ProfilePageId = "Tab_ProfilePage";
    static constexpr const char* StatsPageId = "Tab_StatsPage";
    static constexpr const char* TrophiesPageId = "Tab_TrophiesPage";
    static constexpr const char* GraphCircleId = "UIGraphCircle";
    static constexpr const char* GraphDayPointId = "UIGraphDayPoint";
    static constexpr const char* GraphDayId = "UIGraphDay";

    static constexpr const char* TitleKey = "playerProfile_title";
    static constexpr const char* ChangeNameKey = "playerProfile_changeName";
    static constexpr const char* ChangeAvatarKey = "playerProfile_changeAvatar";
    static constexpr const char* ChangeCardBackKey = "playerProfile_changeCardBack";
    static constexpr const char* ChangeTableKey = "playerProfile_changeTable";
    static constexpr const char* LeagueLockedKey = "playerProfile_leagueLocked";
    static constexpr const char* LeagueDisabledKey = "playerProfile_leagueDisabled";
    static constexpr const char* LeagueNotStartedKey = "playerProfile_leagueNotStarted";
    static constexpr const char* RateUsKey = "playerProfile_rateUs";
    static constexpr const char* WinRateKey = "playerProfile_winRate";
    static constexpr const char* GamesPerDayKey = "playerProfile_gamesPerDay";
    static constexpr const char* TrophiesSoonKey = "playerProfile_trophiesSoon";

    static constexpr float PanelWidth = 1040;
    static constexpr float PanelHeight = 1760;

    // Puts the rule that shows or hides the trophies tab beside the tab bar; the rule lives with the
    // daily deal, which the profile does not know. `ruleObject` is a child of the popup, `trophiesTab`
    // an object named as the trophies tab.
    using TrophiesTabRule = std::function<void(Runtime::GameObject& ruleObject, TabSystem& tabs,
                                               Runtime::GameObject& trophiesTab)>;

    // Builds the trophies page; the page lives with the daily deal too. Without one the page is a
    // placeholder text.
    using TrophiesPageBuilder = std::function<void(Runtime::GameObject& root)>;

    static void Register(Runtime::TemplateRegistry& registry, TrophiesTabRule trophiesTabRule = {},
                         TrophiesPageBuilder trophiesPage = {});
    static PlayerProfilePopup& BuildPopup(Runtime::GameObject& root, const TrophiesTabRule& trophiesTabRule = {});
    static void BuildProfilePage(Runtime::GameObject& root);
    static void BuildStatsPage(Runtime::GameObject& root);
    static void BuildTrophiesPage(Runtime::GameObject& root);
    static void BuildGraphCircle(Runtime::GameObject& root);
    static void BuildGraphDayPoint(Runtime::GameObject& root);
    static void BuildGraphDay(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
