#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "table/ITeamWidget.h"
#include "hud/widgets/AvatarWidgetEnums.h"
#include "runtime/core/Subscription.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "runtime/text/TextStyle.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizedString.h"
#include "ui/markers/RectRef.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "hud/widgets/WidgetTheme.h"

namespace Tarnwick::Spades {

class TevioPointsScoreVfxController;

// One team's score panel at the table: the tricks over the bid (or the bid-met text), the predicted round
// score as a signed number and, while bidding goes on, the team's total. The game controller drives it
// through ITeamWidget; the player's team's widget also follows the change-bid power-up on the bus. The
// template sets the fields below before it wakes. It follows the theme service itself (ITeamWidget is a
// plain component) and takes the asset services from the service locator when it wakes.
class TeamWidget : public ITeamWidget {
public:
    static constexpr const char* GreenOverlayKey = "Widget.GreenOverlay";
    static constexpr const char* GreenOverlayOpponentKey = "Widget.GreenOverlayOpponent";
    static constexpr const char* TeamScorePopup = "Popup.TeamScoreContextualPopup";
    static constexpr const char* TeamScorePopupV2 = "Popup.TeamScoreContextualPopupV2";
    static constexpr const char* ExplanationCondition = "canOnRailsTooltip";
    static constexpr const char* UpdateScoreWidgetNotification = "UpdateScoreWidget";
    static constexpr const char* ChangeBidTutorialNotification = "ChangeBidTutorialTime";
    static constexpr const char* ChangedBidNotification = "PlayerRequestChangedBid";
    static constexpr const char* BoardStatusMissingText =
        "one of these text objects were null, this should be harmless.";
    // The lift of the widget above the tutorial overlay while the change-bid tutorial points at it.
    static constexpr int TutorialSortingOrder = 1;

    // What the widget reads once when it is made.
    struct CreationSettings {
        std::string teamScoreTutorial = "off";  // "tutorial.InGameScore": "off", "v1" or "v2"
        bool dailyDealActive = false;

        static CreationSettings FromGameSystems();
    };

    // Template values.
    bool isPlayerWidget = false;
    Runtime::Ref<Runtime::Text> bidPenaltyText;
    Runtime::Ref<Runtime::Text> trickBidText;
    Runtime::Ref<Runtime::Text> biddingText;
    RectRef widgetCornerIcon;
    RectRef overlayParent;
    Runtime::Ref<Runtime::Button> contextualButton;
    Runtime::Ref<Runtime::EffectSequence> widgetShaker;
    Runtime::Ref<TevioPointsScoreVfxController> scoreVfxController;
    // Whole-widget opacity and tap handling (a group that stops blocking lets taps through).
    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;
    Runtime::Ref<Runtime::Image> bagImage;
    std::shared_ptr<const Runtime::Sprite> blueBag;
    std::shared_ptr<const Runtime::Sprite> redBag;
    Runtime::Ref<Runtime::EffectSequence> bagPlayer;
    AvatarWidgetColor widgetColor = AvatarWidgetColor::Blue;
    ThemeSystem::ThemeIdentifierPtr playerBackground;
    ThemeSystem::ThemeIdentifierPtr opponentBackground;
    ThemeSystem::ThemeIdentifierPtr bidMetBackground;
    Runtime::Ref<Runtime::Image> widgetBackground;
    LocalizedString bidMetString;
    // One argument: the score.
    LocalizedString totalScoreString;
    std::int32_t defaultBidPenaltySize = 52;
    std::int32_t bidMetNumberSize = 64;
    std::int32_t defaultTrickBidSize = 64;
    std::int32_t bidMetTextSize = 44;
    Runtime::FontStyle normalFont = Runtime::FontStyle::Regular;
    Runtime::FontStyle boldFont = Runtime::FontStyle::Bold;
    float tweenDuration = 0.2f;
    std::shared_ptr<const Runtime::AnimationCurve> animationCurve =
        std::make_shared<Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));
    // Tests and tools may hand in what the widget reads when it is made.
    std::function<CreationSettings()> creationSettingsSource;

    // "3 <size=52><voffset=6px>/</voffset></size> 5": tricks over bid, the slash drawn smaller.
    static std::string TricksOverBid(std::int32_t tricks, std::int32_t bid);
    // "+40", "+0", "-40".
    static std::string SignedScore(std::int32_t points);

    std::int32_t BidNumber() const { return _bidNumber; }
    std::int32_t TrickNumber() const { return _trickNumber; }
    bool IsBidMet() const { return _bidMet; }

    void SetWidgetState(std::int32_t state) override;
    void SetBoardStatus(std::int32_t status) override;
    void SetBid(std::int32_t bid) override;
    void SetTricks(std::int32_t tricks) override;
    void SetBidPenaltyText(std::int32_t points) override;
    void SetTotalScoreText(std::string text) override;
    void UpdatePlayerTotalScoreText() override;
    void UpdateOpponentTotalScoreText() override;
    void ResetScores() override;
    void ResetScoresNoAnimation();
    void BlankOutScores() override;
    void TeamBidMet(std::int32_t teamIndex) override;
    void TeamBidMetNoAnimation();
    Runtime::Task<> PlayScoreVfx(std::int32_t points) override;
    Runtime::Task<> ShowBagAnimation() override;
    void ShowNilBustIcon() override;
    void HideNilBustIcon();
    void ShakeWidget();
    // Plays the announcement for the team without the caller waiting for it.
    void PlayAnnouncement(std::string announcement, std::int32_t team);
    // What a tap on the widget does: the team-score explanation, when the tutorial and its condition allow.
    void ShowTeamScoreExplanation();

    // Repaints the background for the new theme.
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void PaintBackground(const ThemeSystem::ThemePtr& theme);
    void RefreshTricksOverBid();
    void NormalLook();
    void BidMetLook(bool animated);
    void SetTextLook(Runtime::Text* text, Runtime::FontStyle style, float size, bool animated);
    void ClearOverlays();
    void SetCornerIconScale(float scale, double duration);
    Runtime::Task<> PlayAnnouncementAwaited(std::string announcement, std::int32_t team);
    void OnUpdateScoreWidget();
    void OnChangeBidTutorial();
    void OnChangedBid();

    std::int32_t _bidNumber = 0;
    std::int32_t _trickNumber = 0;
    bool _bidMet = false;
    bool _observing = false;
    std::string _teamScoreTutorial = "off";
    Runtime::Subscription _tapped;
    WidgetTheme::Link _theme;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
};

}  // namespace Tarnwick::Spades
