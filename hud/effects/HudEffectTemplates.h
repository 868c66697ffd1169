#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class PreviouslyPlayedCardsButton;
class PreviouslyPlayedCardsToggle;
class ScoreTicker;
class TotalScoreInfoPopup;
class TotalScoreInfoWidgetController;
class TotalScoreWidgetController;

// The looks of the HUD's effects and small widgets on the 1080 x 1920 reference canvas: the total-score
// widget in both styles with its drop-down panel and its popup, the score ticker's flying increment, the
// point doubler's lightning, and the played-cards button with its panel. The builders set every template
// field, so the components wake with them.
class HudEffectTemplates {
public:
    static constexpr const char* TotalScoreBasicId = "Widget.TotalScore.Basic";
    static constexpr const char* TotalScoreWithArrowId = "Widget.TotalScore.WithArrow";
    static constexpr const char* TotalScoreInfoId = "Widget.TotalScoreInfo";
    static constexpr const char* TotalScoreInfoPopupId = "Popup.TotalScoreInfoPopup";
    static constexpr const char* IncrementScoreTickerId = "IncrementScoreTickerTemplate";
    static constexpr const char* LightningBoltId = "Widget.LightningBolt";
    static constexpr const char* LightningBoltBorderId = "Widget.LightningBoltBorder";
    static constexpr const char* LightningSparksId = "Widget.LightningSparks";
    static constexpr const char* PreviouslyPlayedCardsId = "Widget.PreviouslyPlayedCards";

    static constexpr float TotalScoreWidth = 300;
    static constexpr float TotalScoreHeight = 110;
    static constexpr float InfoWidth = 640;
    static constexpr float InfoHeight = 400;
    static constexpr float TrackerButtonSize = 128;
    static constexpr float TrackerCellWidth = 64;
    static constexpr float TrackerRowHeight = 76;

    static void Register(Runtime::TemplateRegistry& registry);

    static TotalScoreWidgetController& BuildTotalScoreWidget(Runtime::GameObject& root, bool withArrow);
    static TotalScoreInfoWidgetController& BuildTotalScoreInfo(Runtime::GameObject& root);
    static TotalScoreInfoPopup& BuildTotalScoreInfoPopup(Runtime::GameObject& root);
    static void BuildIncrementScoreTicker(Runtime::GameObject& root);
    static void BuildLightningBolt(Runtime::GameObject& root, bool border);
    static void BuildLightningSparks(Runtime::GameObject& root);
    static PreviouslyPlayedCardsButton& BuildPreviouslyPlayedCards(Runtime::GameObject& root);
    // For the settings screen: the tracker's on/off switch on `root`.
    static PreviouslyPlayedCardsToggle& BuildPreviouslyPlayedCardsToggle(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
