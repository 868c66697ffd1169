/*
 * Drives one seat's avatar: its tricks and bid, the badge that opens to show a nil icon, taps that
 * open popups, and sliding off the screen and back. Start records the resting position and badge
 * size, places picture and icon from them, then sets up the taps. The nil methods combine two
 * independent parts, the badge's size and the icon's alpha and scale, and each part ends its
 * running tweens before it changes. The open and off-screen flags flip when a movement begins, not
 * when it ends, so a call made during an animation already sees the new state.
 */
#include "hud/widgets/AvatarWidget.h"

#include <chrono>
#include <string>

#include "content/IFtueService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "hud/effects/AvatarHighlightController.h"
#include "hud/widgets/WidgetTheme.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenShortcuts.h"
#include "table/IAnnouncementManager.h"
#include "table/layout/OutsideScreenPositionsController.h"
#include "ui/markers/PositionMarkers.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

constexpr double NilWinFlightDelay = 1.0;
constexpr double NilWinFlightDuration = 0.5;

std::string Owner(const AvatarWidget& widget) {
    return "AvatarWidget (seat " + std::to_string(widget.seatNumber) + ")";
}

}  // namespace

AvatarWidget::TapSettings AvatarWidget::TapSettings::FromGameSystems() {
    TapSettings settings;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    // Without a ready remote config the struct's own defaults stand; once it is ready, a variable
    // it lacks counts as false.
    if (!remote || !remote->IsReady()) return settings;
    settings.selectorActive = remote->GetVariable<bool>("avatars.selector.active", false);
    settings.opponentsSelectorActive = remote->GetVariable<bool>("avatars.selector.gameScene.opponents.active", false);
    settings.partnerSelectorActive = remote->GetVariable<bool>("avatars.selector.gameScene.partner.active", false);
    settings.playerSelectorActive = remote->GetVariable<bool>("avatars.selector.gameScene.player.active", false);
    settings.playerProfileActive = remote->GetVariable<bool>("playerProfile.active", false);
    return settings;
}

// --- Life ---

void AvatarWidget::Awake() {
    _theme.Connect([this](const ThemeSystem::ThemePtr& theme) { OnThemeChanged(theme); });
    // Hidden from the first frame on: an icon shown before the widget started would flash.
    if (!_isCurrentlyOpen) SetIconAlpha(0);
}

Runtime::Task<> AvatarWidget::Start() {
    // Must come before the anchors are set, which use the picture offsets computed here.
    RecordStartPosition();
    SetAnchorsAndPivots();
    // A resumed game may have opened the badge before the widget's first frame; its icon stays.
    if (!_isCurrentlyOpen) SetIconAlpha(0);
    SetUpTaps();
    co_return;
}

void AvatarWidget::OnDestroy() {
    // The tap handler and the theme callback both capture this widget, so neither may outlive it.
    _tapped = Runtime::Subscription();
    _theme.Disconnect();
}

// --- The round at the seat ---

std::string AvatarWidget::TricksAndBidText(std::int32_t tricks, std::int32_t bid) {
    // A bid of 0 is written as a word: 0 tricks on 0 gives "0 / Nil", 3 on 4 gives "3 / 4".
    return std::to_string(tricks) + " / " + (bid == 0 ? std::string("Nil") : std::to_string(bid));
}

void AvatarWidget::ShowTricksAndBid(std::int32_t tricks, std::int32_t bid) {
    if (auto* text = tricksBidText.Get()) text->SetText(TricksAndBidText(tricks, bid));
    if (auto* object = tricksBidObject.Get()) object->SetActive(true);
}

void AvatarWidget::ClearTricksAndBid() {
    if (auto* text = tricksBidText.Get()) text->SetText({});
    if (auto* object = tricksBidObject.Get()) object->SetActive(false);
}

void AvatarWidget::ShowTurn(bool isTurn) {
    if (auto* highlight = turnHighlight.Get()) highlight->ShowTurn(isTurn);
}

void AvatarWidget::RecordStartPosition() {
    // Recorded once only. Hide and Show also call this, possibly before Start, and a second
    // reading after a slide would take the off-screen place for the resting one.
    if (_startRecorded) return;
    _startRecorded = true;
    const Runtime::Vector3 local = GetTransform().LocalPosition();
    _initialXPosition = local.x;
    _initialYPosition = local.y;
    // The configured closed size stands in when there is no badge rectangle to measure.
    Runtime::Vector2 badge{closedWidth, closedHeight};
    if (auto* rect = widgetRectTransform.Get()) badge = rect->SizeDelta();
    // Half the badge centres the picture on it: a badge 120 wide gives x 60, and one 80 high with
    // a yOffset of 10 gives y 50.
    _avatarXPosition = badge.x / 2;
    _avatarYPosition = yOffset + badge.y / 2;
}

void AvatarWidget::SetAnchorsAndPivots() {
    // A vertical badge has the picture at its bottom edge and the icon at its top; a horizontal
    // one has them at the left and right. Both anchors are set to one point, so the positions
    // below are offsets from that point.
    const bool vertical = widgetOrientation == AvatarWidgetOrientation::Vertical;
    if (auto* picture = avatarRectTransform.Get()) {
        const Runtime::Vector2 anchor = vertical ? Runtime::Vector2{0.5f, 0} : Runtime::Vector2{0, 0.5f};
        picture->SetAnchors(anchor, anchor);
        picture->SetAnchoredPosition(vertical ? Runtime::Vector2{0, _avatarYPosition}
                                              : Runtime::Vector2{_avatarXPosition, yOffset});
    }
    if (auto* icon = widgetIcon.Get()) {
        const Runtime::Vector2 anchor = vertical ? Runtime::Vector2{0.5f, 1} : Runtime::Vector2{1, 0.5f};
        icon->SetAnchors(anchor, anchor);
        icon->SetAnchoredPosition(vertical ? Runtime::Vector2{0, widgetIconOffset}
                                           : Runtime::Vector2{widgetIconOffset, 0});
    }
}

// --- Taps ---

void AvatarWidget::SetUpTaps() {
    auto* button = avatarButton.Get();
    if (!button) return;
    // A source set on the widget replaces the remote config entirely.
    const TapSettings settings = tapSettingsSource ? tapSettingsSource() : TapSettings::FromGameSystems();
    if (settings.selectorActive) {
        switch (seatNumber) {
            case 0:
                ApplyPlayerTapRule(settings);
                break;
            case 1:
            case 3:
                // When its own setting is off, the button keeps the state it already had; it is
                // not disabled here.
                if (settings.opponentsSelectorActive) button->SetInteractable(true);
                break;
            case 2:
                if (settings.partnerSelectorActive) button->SetInteractable(true);
                break;
            default:
                break;
        }
        return;
    }
    // With the selector off no avatar responds, except that seat 0 is enabled again if the player
    // profile is active.
    button->SetInteractable(false);
    if (seatNumber == 0) ApplyPlayerTapRule(settings);
}

// The button must exist: SetUpTaps checks it before calling, and it is not checked again here.
void AvatarWidget::ApplyPlayerTapRule(const TapSettings& settings) {
    auto* button = avatarButton.Get();
    button->SetInteractable(settings.playerProfileActive ||
                            (settings.selectorActive && settings.playerSelectorActive));
    if (!settings.playerProfileActive && !settings.playerSelectorActive) return;
    // The profile wins when both are active. The choice is captured now, so a later change of the
    // settings does not alter what a tap opens.
    const bool profile = settings.playerProfileActive;
    _tapped = button->OnClick().Subscribe([this, profile] {
        if (profile)
            ShowPlayerProfilePopup();
        else
            ShowAvatarPopup();
    });
}

bool AvatarWidget::OnboardingActive() const {
    auto ftue = GameSystems::TryGet<IFtueService>();
    // Without an onboarding service, onboarding counts as not active and the popups may open.
    return ftue && ftue->IsFtueOnboardingActive();
}

void AvatarWidget::ShowPlayerProfilePopup() {
    if (OnboardingActive()) return;
    auto* popups = PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Error(Owner(*this) + ": no popup manager to show the player profile with");
        return;
    }
    popups->ShowPopup(PopupType::StandardPopup, PlayerProfilePopupName, MakeContext({{"playerSeat", seatNumber}}))
        .Forget();
}

void AvatarWidget::ShowAvatarPopup() {
    if (OnboardingActive()) return;
    auto* popups = PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Error(Owner(*this) + ": no popup manager to show the avatar picker with");
        return;
    }
    popups
        ->ShowPopup(PopupType::StandardPopup, AvatarPickerPopupName,
                    MakeContext({{"cosmeticsType", CosmeticsTypeAvatar}, {"playerSeat", seatNumber}}))
        .Forget();
}

// --- The badge ---

void AvatarWidget::ResizeBadge(bool open, bool animated) {
    // Set even when there is no badge, because Awake and Start read it to decide whether the icon
    // must stay visible.
    _isCurrentlyOpen = open;
    auto* badge = widgetRectTransform.Get();
    if (!badge) return;
    // Ends an earlier resize, so that an opening and a closing tween never pull at the size
    // together.
    Runtime::TweenManager::Current().Kill(badge->GetGameObject());
    const Runtime::Vector2 size = badge->SizeDelta();
    // Only the axis of the orientation changes; the other keeps the badge's current size.
    const Runtime::Vector2 target = widgetOrientation == AvatarWidgetOrientation::Vertical
                                        ? Runtime::Vector2{size.x, open ? openedHeight : closedHeight}
                                        : Runtime::Vector2{open ? openedWidth : closedWidth, size.y};
    if (!animated) {
        badge->SetSizeDelta(target);
        return;
    }
    Runtime::Tweens::SizeDelta(*badge, target, animationDuration).SetEase(animationEasing);
}

void AvatarWidget::SetIconAlpha(float alpha) {
    if (auto* group = widgetIconCanvasGroup.Get()) {
        // A fade still running would overwrite the alpha set here on its next step.
        Runtime::TweenManager::Current().Kill(*group);
        group->SetAlpha(alpha);
    }
}

void AvatarWidget::PopIconIn() {
    auto* icon = widgetIcon.Get();
    auto* group = widgetIconCanvasGroup.Get();
    if (!icon || !group) return;
    auto& tweens = Runtime::TweenManager::Current();
    // The scale tween is ended through the icon's object and the fade through the group itself, so
    // both calls are needed before the start values are set.
    tweens.Kill(icon->GetGameObject());
    tweens.Kill(*group);
    group->SetAlpha(0);
    icon->SetLocalScale(initialIconScale);
    Runtime::Tweens::Scale(*icon, finalIconScale, scaleDuration).SetEase(Runtime::Ease::InOutQuad);
    Runtime::Tweens::Fade(*group, 1, fadeDuration).SetEase(Runtime::Ease::Linear);
}

void AvatarWidget::OpenWidget() {
    ResizeBadge(true, true);
    PopIconIn();
}

// Reaches the end state of OpenWidget at once: full badge size, final icon scale and alpha 1. The
// icon's scale tween is ended first, or it would carry on from its old value.
void AvatarWidget::OpenWidgetNoAnimation() {
    ResizeBadge(true, false);
    if (auto* icon = widgetIcon.Get()) {
        Runtime::TweenManager::Current().Kill(icon->GetGameObject());
        icon->SetLocalScale(finalIconScale);
    }
    SetIconAlpha(1);
}

void AvatarWidget::CloseWidget() { ResizeBadge(false, true); }

void AvatarWidget::SetAsNilBid() {
    // The sprite is set before the opening, so the icon already shows the nil picture as it
    // appears.
    if (auto* image = widgetIconImage.Get()) image->SetSprite(nilBid);
    OpenWidget();
}

void AvatarWidget::SetAsNilBidNoAnimation() {
    if (auto* image = widgetIconImage.Get()) image->SetSprite(nilBid);
    OpenWidgetNoAnimation();
}

void AvatarWidget::NilBidWin() {
    // The icon vanishes at once while the badge shrinks with its animation.
    SetIconAlpha(0);
    CloseWidget();
}

void AvatarWidget::NilBidBust() {
    SetIconAlpha(0);
    // Unlike the win, the badge stays open for closeAvatarDelay seconds after the icon is gone.
    // Nothing waits for the task, so the caller goes on immediately.
    CloseAfterDelay().Forget();
}

Runtime::Task<> AvatarWidget::CloseAfterDelay() {
    auto wait = Runtime::Delay(std::chrono::duration<double>(closeAvatarDelay));
    co_await wait;
    CloseWidget();
}

void AvatarWidget::OpponentNilBidWin() {
    if (auto* image = widgetIconImage.Get()) image->SetSprite(nilBid);
    auto* icon = widgetIcon.Get();
    auto* markers = PositionMarkers::Instance();
    auto* marker = markers ? markers->opponentTeamScoreRectTransform.Get() : nullptr;
    // The parent is needed as well, since the target is expressed in its space. If any piece is
    // lacking, the nil win still ends with a closed badge.
    if (!icon || !marker || !icon->Parent()) {
        Runtime::PlatformLog::Error(Owner(*this) +
                                    ": no opponents' team-score marker to fly the nil icon to; the badge just closes");
        NilBidWin();
        return;
    }
    const Runtime::Vector2 anchored = marker->AnchoredPosition();
    const Runtime::Vector3 world = marker->TransformPoint({anchored.x, anchored.y, 0});
    // LocalMove works in the parent's space, so the world point is converted; z is cleared to keep
    // the icon in its parent's plane.
    Runtime::Vector3 target = icon->Parent()->InverseTransformPoint(world);
    target.z = 0;
    auto& tweens = Runtime::TweenManager::Current();
    tweens.Kill(icon->GetGameObject());
    // The icon waits 1 second and then flies for half a second, landing about 1.5 seconds after
    // the call.
    auto flight = Runtime::Tweens::LocalMove(*icon, target, NilWinFlightDuration).SetDelay(NilWinFlightDelay);
    if (moveCurve) flight.SetEase(moveCurve);
    flight.OnStart([this] { CloseWidget(); });
    flight.OnComplete([this] {
        // The icon is looked up again, as it may have gone during the flight.
        auto* flown = widgetIcon.Get();
        if (!flown) return;
        if (auto* group = widgetIconCanvasGroup.Get())
            Runtime::Tweens::Fade(*group, 0, fadeDuration).SetEase(Runtime::Ease::Linear);
        Runtime::Tweens::Scale(*flown, 0, scaleDuration)
            .SetEase(Runtime::Ease::InOutQuad)
            .OnComplete([this] { ResetNilBidIcon(); });
    });
}

void AvatarWidget::ResetNilBidIcon() {
    auto* icon = widgetIcon.Get();
    if (!icon) return;
    // The flight leaves the icon at scale 0 and away from the badge. This restores its size and
    // the same resting position SetAnchorsAndPivots gives it; the alpha is not touched, so the
    // icon stays hidden until the next opening.
    icon->SetLocalScale({1, 1, 1});
    icon->SetSizeDelta({IconSize, IconSize});
    icon->SetAnchoredPosition(widgetOrientation == AvatarWidgetOrientation::Vertical
                                  ? Runtime::Vector2{0, widgetIconOffset}
                                  : Runtime::Vector2{widgetIconOffset, 0});
}

// --- Sliding ---

void AvatarWidget::SlideTo(float x) {
    auto& transform = GetTransform();
    // Ends a slide in progress; the new one starts from wherever the avatar is, so Show can turn a
    // Hide around midway.
    Runtime::TweenManager::Current().Kill(GetGameObject());
    Runtime::Tweens::LocalMoveX(transform, x, hideShowDuration).SetEase(hideShowEasing);
}

void AvatarWidget::Hide() {
    if (_isAvatarOffScreen) return;
    RecordStartPosition();
    auto* positions = OutsideScreenPositionsController::Instance();
    auto* left = positions ? positions->leftMarker.Get() : nullptr;
    if (!left) {
        Runtime::PlatformLog::Error(Owner(*this) + ": no off-screen left marker to slide to; the avatar stays");
        return;
    }
    const float offset = left->LocalPosition().x;
    // With the marker at x -1200 and the avatar resting at 300, a slide to the left ends at -900
    // and one to the right at 1500.
    SlideTo(hideShowDirection == HideDirection::Left ? _initialXPosition + offset : _initialXPosition - offset);
    // Set only once a slide has begun: without a marker the avatar still counts as on screen, and
    // a later Show does nothing.
    _isAvatarOffScreen = true;
}

void AvatarWidget::Show() {
    if (!_isAvatarOffScreen) return;
    RecordStartPosition();
    SlideTo(_initialXPosition);
    _isAvatarOffScreen = false;
}

// --- Theme ---

void AvatarWidget::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    auto* background = widgetBackground.Get();
    // Painting needs the theme, the background and both colour identifiers, even though just one
    // of the two is used.
    if (!targetTheme || !_theme.HasThemeSystem() || !background || !playerBackgroundColor || !opponentBackgroundColor)
        return;
    const auto& identifier = widgetColor == AvatarWidgetColor::Red ? *opponentBackgroundColor : *playerBackgroundColor;
    WidgetTheme::PaintBackground(*targetTheme, identifier, *background, Owner(*this));
}

// --- Developer ---

Runtime::Task<> AvatarWidget::DebugNilBidWin(std::int32_t playerIndex) {
    if (playerIndex < 0 || playerIndex > 3) co_return;
    SetIconAlpha(0);
    CloseWidget();
    // Even seats, 0 and 2, form the player's team.
    const bool playerTeam = playerIndex % 2 == 0;
    auto played = IAnnouncementManager::Instance()->PlayAnnouncement(
        playerTeam ? PlayerTeamNilBidWinAnnouncement : OpponentTeamNilBidWinAnnouncement, 0, playerIndex,
        AnnouncementStyle::DelayNoSkip, nullptr);
    co_await played;
}

Runtime::Task<> AvatarWidget::DebugNilBidBust(std::int32_t playerIndex) {
    if (playerIndex < 0 || playerIndex > 3) co_return;
    // The bust plays on this widget whatever the index; playerIndex goes only to the announcement.
    NilBidBust();
    auto played = IAnnouncementManager::Instance()->PlayAnnouncement(NilBidBustAnnouncement, 0, playerIndex,
                                                                     AnnouncementStyle::DelayNoSkip, nullptr);
    co_await played;
}

}  // namespace Tarnwick::Spades
