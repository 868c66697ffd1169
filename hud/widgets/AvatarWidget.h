#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "table/IAvatarWidget.h"
#include "hud/widgets/AvatarWidgetEnums.h"
#include "runtime/core/Subscription.h"
#include "runtime/math/Vector3.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Ease.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "hud/widgets/WidgetTheme.h"
#include "table/TableIds.h"

namespace Tarnwick::Spades {

class AvatarHighlightController;

// One seat's avatar at the table's edge: the seat's picture on a badge of its team's colour, whose side
// opens to show the nil-bid icon while the seat's nil stands. The widget slides off screen between rounds
// and back when bidding resumes; tapping it may open the player profile or the avatar picker. The game
// controller drives it through IAvatarWidget; the template sets the fields below before it wakes. It
// follows the theme service itself: IAvatarWidget is a plain component, so the themed base cannot be its.
class AvatarWidget : public IAvatarWidget {
public:
    static constexpr const char* PlayerProfilePopupName = "Popup.PlayerProfilePopup";
    static constexpr const char* AvatarPickerPopupName = "Popup.GameCosmeticsPickerPopup";
    static constexpr const char* PlayerTeamNilBidWinAnnouncement = "Announcement.PlayerTeamNilBidWin";
    static constexpr const char* OpponentTeamNilBidWinAnnouncement = "Announcement.OpponentTeamNilBidWin";
    static constexpr const char* NilBidBustAnnouncement = TableIds::Announcements::NilBidBust;
    // The avatar kind of the cosmetics picker's "cosmeticsType".
    static constexpr std::int32_t CosmeticsTypeAvatar = 0;
    static constexpr float IconSize = 130;

    // What decides whether a tap on the avatar opens anything (remote variables, all off by default).
    struct TapSettings {
        bool selectorActive = false;             // "avatars.selector.active"
        bool opponentsSelectorActive = false;    // "avatars.selector.gameScene.opponents.active"
        bool partnerSelectorActive = false;      // "avatars.selector.gameScene.partner.active"
        bool playerSelectorActive = false;       // "avatars.selector.gameScene.player.active"
        bool playerProfileActive = false;        // "playerProfile.active"

        static TapSettings FromGameSystems();
    };

    // Template values.
    std::int32_t seatNumber = 0;
    AvatarWidgetOrientation widgetOrientation = AvatarWidgetOrientation::Horizontal;
    HideDirection hideShowDirection = HideDirection::Left;
    AvatarWidgetColor widgetColor = AvatarWidgetColor::Blue;
    Runtime::Ref<Runtime::Button> avatarButton;
    Runtime::Ref<Runtime::Image> widgetBackground;
    RectRef widgetRectTransform;
    RectRef avatarRectTransform;
    float closedWidth = 150;
    float openedWidth = 300;
    float closedHeight = 150;
    float openedHeight = 300;
    float yOffset = -6;
    ThemeSystem::ThemeIdentifierPtr playerBackgroundColor;
    ThemeSystem::ThemeIdentifierPtr opponentBackgroundColor;
    std::shared_ptr<const Runtime::Sprite> nilBid;
    float animationDuration = 0.2f;
    Runtime::Ease animationEasing = Runtime::Ease::InOutQuad;
    float hideShowDuration = 0.2f;
    Runtime::Ease hideShowEasing = Runtime::Ease::InOutQuad;
    RectRef widgetIcon;
    Runtime::Ref<Runtime::Image> widgetIconImage;
    Runtime::Ref<Runtime::CanvasGroup> widgetIconCanvasGroup;
    float widgetIconOffset = -90;
    Runtime::Vector3 initialIconScale{1.3f, 1.3f, 1.3f};
    Runtime::Vector3 finalIconScale{1, 1, 1};
    float scaleDuration = 0.2f;
    float fadeDuration = 0.2f;
    float closeAvatarDelay = 0.8f;
    std::shared_ptr<const Runtime::AnimationCurve> moveCurve;
    // The seat's tricks over its bid for the round ("2 / 4", "0 / Nil"), shown once the seat has bid.
    Runtime::Ref<Runtime::Text> tricksBidText;
    Runtime::Ref<Runtime::GameObject> tricksBidObject;
    // Marks the seat whose turn it is.
    Runtime::Ref<AvatarHighlightController> turnHighlight;
    // Tests and tools may hand in the tap settings; otherwise they come from remote configuration.
    std::function<TapSettings()> tapSettingsSource;

    std::int32_t SeatNumber() const override { return seatNumber; }
    bool IsCurrentlyOpen() const { return _isCurrentlyOpen; }
    bool IsAvatarOffScreen() const { return _isAvatarOffScreen; }
    float InitialXPosition() const { return _initialXPosition; }

    void OpenWidget();
    void OpenWidgetNoAnimation();
    void CloseWidget() override;
    void SetAsNilBid() override;
    void SetAsNilBidNoAnimation() override;
    void NilBidWin() override;
    void NilBidBust() override;
    void ShowTricksAndBid(std::int32_t tricks, std::int32_t bid) override;
    void ClearTricksAndBid() override;
    void ShowTurn(bool isTurn) override;
    // What the tricks-and-bid label reads.
    static std::string TricksAndBidText(std::int32_t tricks, std::int32_t bid);
    // Flies the nil icon to the opponents' team score and closes the badge on the way.
    void OpponentNilBidWin();
    void ResetNilBidIcon();
    void Show() override;
    void Hide() override;
    void ShowPlayerProfilePopup();
    void ShowAvatarPopup();
    void SetAnchorsAndPivots();
    // The developer's nil win and bust on this widget, with the announcement of the given seat (0 to 3).
    Runtime::Task<> DebugNilBidWin(std::int32_t playerIndex);
    Runtime::Task<> DebugNilBidBust(std::int32_t playerIndex);

    // Paints the badge in the theme's colour of the widget's team.
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void RecordStartPosition();
    void SetUpTaps();
    void ApplyPlayerTapRule(const TapSettings& settings);
    void ResizeBadge(bool open, bool animated);
    void PopIconIn();
    void SetIconAlpha(float alpha);
    void SlideTo(float x);
    Runtime::Task<> CloseAfterDelay();
    bool OnboardingActive() const;

    bool _isCurrentlyOpen = false;
    bool _isAvatarOffScreen = false;
    bool _startRecorded = false;
    float _avatarXPosition = 0;
    float _avatarYPosition = 0;
    float _initialXPosition = 0;
    float _initialYPosition = 0;
    Runtime::Subscription _tapped;
    WidgetTheme::Link _theme;
};

}  // namespace Tarnwick::Spades
