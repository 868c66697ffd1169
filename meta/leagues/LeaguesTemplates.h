#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class LeagueSlotView;
class LeaguesPopup;
class LeaguesTutorialPopup;
class PlayerInfoBar;

// The leagues window on the 1080 x 1920 reference canvas, kept clear of the action bar's strip: the
// ladder of tiers across the top, the tier's title, subtitle, time left and placement under it, and the
// leaderboard (or the locked panel) filling the rest; with its rows, zone separators, ladder slots and
// its tutorial.
class LeaguesTemplates {
public:
    static constexpr const char* PopupId = "Popup.LeaguesPopup";
    static constexpr const char* TutorialId = "Popup.LeaguesTutorial";
    static constexpr const char* RowId = "OfflineLeaguePlayerInfoBarTemplate";
    static constexpr const char* PromotionZoneId = "OfflineLeaguePromotionZoneTemplate";
    static constexpr const char* DemotionZoneId = "OfflineLeagueDemotionZoneTemplate";
    static constexpr const char* SlotId = "OfflineLeagueLeagueSlotTemplate";

    static constexpr const char* SubtitleKey = "leaguesPopup_subtitle";
    static constexpr const char* PromotionZoneKey = "leaguesPopup_promotionZone";
    static constexpr const char* DemotionZoneKey = "leaguesPopup_demotionZone";
    static constexpr const char* TutorialTitleKey = "leaguesTutorial_title";
    static constexpr const char* TutorialPageKeys[3] = {"leaguesTutorial_page1", "leaguesTutorial_page2",
                                                        "leaguesTutorial_page3"};

    static constexpr float RowHeight = 114;
    static constexpr float SeparatorHeight = 56;
    static constexpr float SlotWidth = 300;
    static constexpr float SlotHeight = 300;
    // Where the leaderboard's panel starts below the window's top edge.
    static constexpr float BoardTop = 760;

    static void Register(Runtime::TemplateRegistry& registry);
    static LeaguesPopup& BuildPopup(Runtime::GameObject& root);
    static LeaguesTutorialPopup& BuildTutorial(Runtime::GameObject& root);
    static PlayerInfoBar& BuildRow(Runtime::GameObject& root);
    static void BuildSeparator(Runtime::GameObject& root, bool promotion);
    static LeagueSlotView& BuildSlot(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
