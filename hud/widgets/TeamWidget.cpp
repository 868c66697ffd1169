/*
 * Keeps a team's score panel in step with play: callers push tricks, bid and points in, and the
 * panel turns them into texts, font looks, a background and effects. The flag _bidMet ties these
 * together, since it decides both what the tricks text says and which background is painted, so it
 * has to be set before either is refreshed. Awake collects services, theme and settings, Start
 * adds the bus observers for the player's widget, and OnDestroy undoes both. Template references
 * are mostly checked at the point of use, so a panel lacking a part skips that part or logs an
 * error.
 */
#include "hud/widgets/TeamWidget.h"

#include <utility>
#include <vector>

#include "dailydeal/IDailyDealService.h"
#include "foundation/assets/GameAssetType.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/widgets/IObjectHighlighter.h"
#include "hud/widgets/TevioPointsScoreVfxController.h"
#include "hud/widgets/WidgetTheme.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenShortcuts.h"
#include "table/IAnnouncementManager.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/themes/ThemeService.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

constexpr float NilBustIconScale = 0.75f;
constexpr double NilBustIconDuration = 0.2;

}  // namespace

// Each setting falls back to its default on its own: without a ready remote config the tutorial
// stays "off", and without a daily deal service the deal counts as inactive.
TeamWidget::CreationSettings TeamWidget::CreationSettings::FromGameSystems() {
    CreationSettings settings;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (remote && remote->IsReady())
        settings.teamScoreTutorial = remote->GetVariable<std::string>("tutorial.InGameScore", std::string("off"));
    if (auto dailyDeal = GameSystems::TryGet<IDailyDealService>()) settings.dailyDealActive = dailyDeal->IsActive();
    return settings;
}

std::string TeamWidget::TricksOverBid(std::int32_t tricks, std::int32_t bid) {
    return std::to_string(tricks) + " <size=52><voffset=6px>/</voffset></size> " + std::to_string(bid);
}

// Only negative numbers bring their own sign from to_string, so the plus is added for the rest,
// zero included: 40 gives "+40" and 0 gives "+0".
std::string TeamWidget::SignedScore(std::int32_t points) {
    return points < 0 ? std::to_string(points) : "+" + std::to_string(points);
}

// --- Life ---

void TeamWidget::Awake() {
    // Either service may be absent. TeamBidMet checks both before it builds an overlay, so the
    // panel still works without them.
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
    _theme.Connect([this](const ThemeSystem::ThemePtr& theme) { OnThemeChanged(theme); });
    const CreationSettings settings =
        creationSettingsSource ? creationSettingsSource() : CreationSettings::FromGameSystems();
    _teamScoreTutorial = settings.teamScoreTutorial;
    if (_teamScoreTutorial != "off") {
        // The button is enabled and listened to only when the setting is not "off". The handler
        // captures this, so the subscription is kept in _tapped for OnDestroy to drop.
        if (auto* button = contextualButton.Get()) {
            button->SetInteractable(true);
            _tapped = button->OnClick().Subscribe([this] { ShowTeamScoreExplanation(); });
        }
    }
    // A daily deal scores by its own board: the team widgets stay out of sight and out of the way.
    if (settings.dailyDealActive) {
        // The object stays active while hidden, so calls and notifications still update its texts
        // and state.
        if (auto* group = canvasGroup.Get()) {
            group->SetAlpha(0);
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
        }
    }
}

// Only the player's widget listens, because these notifications concern the player's own bid.
// _observing keeps a second run from adding the observers twice and tells OnDestroy whether there
// is anything to remove.
Runtime::Task<> TeamWidget::Start() {
    if (isPlayerWidget && !_observing) {
        _observing = true;
        NotificationManager::AddObserver(UpdateScoreWidgetNotification, *this,
                                         [this](const NotificationPtr&) { OnUpdateScoreWidget(); });
        NotificationManager::AddObserver(ChangeBidTutorialNotification, *this,
                                         [this](const NotificationPtr&) { OnChangeBidTutorial(); });
        NotificationManager::AddObserver(ChangedBidNotification, *this,
                                         [this](const NotificationPtr&) { OnChangedBid(); });
    }
    co_return;
}

void TeamWidget::OnDestroy() {
    // The tap handler, the observers and the theme callback all capture this, so each must be
    // released before the widget is gone.
    _tapped = Runtime::Subscription();
    if (_observing) NotificationManager::RemoveObserver(this);
    _observing = false;
    _theme.Disconnect();
}

// --- Texts ---

void TeamWidget::RefreshTricksOverBid() {
    // Once the bid is met the localized text takes the place of the numbers. Later changes to
    // tricks or bid are still stored, but do not show until _bidMet is cleared and the text is
    // refreshed.
    auto* text = trickBidText.Get();
    if (!text) return;
    text->SetText(_bidMet ? bidMetString.GetLocalizedString() : TricksOverBid(_trickNumber, _bidNumber));
}

void TeamWidget::SetTricks(std::int32_t tricks) {
    _trickNumber = tricks;
    RefreshTricksOverBid();
}

void TeamWidget::SetBid(std::int32_t bid) {
    _bidNumber = bid;
    RefreshTricksOverBid();
}

void TeamWidget::SetBidPenaltyText(std::int32_t points) {
    if (auto* text = bidPenaltyText.Get()) text->SetText(SignedScore(points));
}

void TeamWidget::SetTotalScoreText(std::string text) {
    if (auto* label = biddingText.Get()) label->SetText(std::move(text));
}

void TeamWidget::UpdatePlayerTotalScoreText() {
    // The caller chooses which team's total to show; isPlayerWidget is not consulted here. The
    // IUIHelper instance must already exist.
    SetTotalScoreText(LocalizationManager::Localize(totalScoreString.TableEntryReference,
                                                    {IUIHelper::Instance()->playerTeamData().totalScore}));
}

void TeamWidget::UpdateOpponentTotalScoreText() {
    SetTotalScoreText(LocalizationManager::Localize(totalScoreString.TableEntryReference,
                                                    {IUIHelper::Instance()->opponentTeamData().totalScore}));
}

void TeamWidget::BlankOutScores() {
    // Only the texts are emptied. The stored tricks and bid remain, so the next SetTricks or
    // SetBid writes the tricks text again, while the points text waits for SetBidPenaltyText.
    if (auto* text = bidPenaltyText.Get()) text->SetText({});
    if (auto* text = trickBidText.Get()) text->SetText({});
}

// --- Looks ---

void TeamWidget::SetTextLook(Runtime::Text* text, Runtime::FontStyle style, float size, bool animated) {
    if (!text) return;
    text->SetFontStyle(style);
    Runtime::TweenManager::Current().Kill(*text);
    if (!animated) {
        text->SetFontSize(size);
        return;
    }
    auto tween = Runtime::Tweens::FontSize(*text, size, tweenDuration);
    if (animationCurve) tween.SetEase(animationCurve);
}

void TeamWidget::NormalLook() {
    // Cleared before painting, because PaintBackground picks the team's own background and bag
    // only when the bid is not met. The tricks text is not rewritten here; ResetScoresNoAnimation
    // does that afterwards.
    _bidMet = false;
    PaintBackground(_theme.Current());
    SetTextLook(bidPenaltyText.Get(), normalFont, static_cast<float>(defaultBidPenaltySize), false);
    SetTextLook(trickBidText.Get(), boldFont, static_cast<float>(defaultTrickBidSize), false);
}

// The two texts swap emphasis. With the default sizes the points go from regular 52 to bold 64,
// while the tricks text, now holding words instead of numbers, goes from bold 64 to regular 44.
// The background is left to the caller.
void TeamWidget::BidMetLook(bool animated) {
    _bidMet = true;
    RefreshTricksOverBid();
    SetTextLook(bidPenaltyText.Get(), boldFont, static_cast<float>(bidMetNumberSize), animated);
    SetTextLook(trickBidText.Get(), normalFont, static_cast<float>(bidMetTextSize), animated);
}

void TeamWidget::SetWidgetState(std::int32_t state) {
    switch (state) {
        case StateNormal:
            NormalLook();
            SetCornerIconScale(0, 0);
            break;
        case StateBidMet:
            BidMetLook(true);
            break;
        case StateBidMetNoAnimation:
            // Set ahead of PaintBackground so that it picks the bid-met background; BidMetLook
            // would set the flag too late for that.
            _bidMet = true;
            PaintBackground(_theme.Current());
            BidMetLook(false);
            break;
        default:
            break;
    }
}

void TeamWidget::SetBoardStatus(std::int32_t status) {
    // Any other status leaves the board as it is.
    if (status != BoardShowsBids && status != BoardBidding) return;
    // All three texts are checked before any is switched, so the board changes completely or not
    // at all. The log lists every missing one, for example "bidPenaltyText, biddingText".
    std::vector<std::string> missing;
    if (!bidPenaltyText) missing.emplace_back("bidPenaltyText");
    if (!trickBidText) missing.emplace_back("trickBidText");
    if (!biddingText) missing.emplace_back("biddingText");
    if (!missing.empty()) {
        std::string names;
        for (const auto& name : missing) names += (names.empty() ? "" : ", ") + name;
        Runtime::PlatformLog::Error(std::string(BoardStatusMissingText) + "\ne: " + GetGameObject().Name() +
                                    " has no " + names + "\nstackTrace: TeamWidget::SetBoardStatus");
        return;
    }
    const bool bidding = status == BoardBidding;
    // The points and tricks texts share the panel with the bidding text, so exactly one of the two
    // groups is active at a time.
    bidPenaltyText->GetGameObject().SetActive(!bidding);
    trickBidText->GetGameObject().SetActive(!bidding);
    biddingText->GetGameObject().SetActive(bidding);
}

void TeamWidget::ClearOverlays() {
    if (auto* parent = overlayParent.Get()) parent->GetGameObject().DestroyChildren();
}

void TeamWidget::ResetScores() {
    // Overlays laid by TeamBidMet stay under overlayParent until they are destroyed here;
    // ResetScoresNoAnimation on its own leaves them in place.
    ClearOverlays();
    ResetScoresNoAnimation();
}

void TeamWidget::ResetScoresNoAnimation() {
    _trickNumber = 0;
    _bidNumber = 0;
    // NormalLook clears _bidMet, so it has to run before the refresh for the text to read as zero
    // over zero rather than as bid met.
    NormalLook();
    RefreshTricksOverBid();
}

void TeamWidget::TeamBidMet(std::int32_t teamIndex) {
    auto* parent = overlayParent.Get();
    // Team 0 gets the player's overlay and any other index the opponents'.
    const char* key = teamIndex == 0 ? GreenOverlayKey : GreenOverlayOpponentKey;
    if (parent && _assetInstantiator && _gameAssetDataHolder) {
        // A missing id is logged by the catalogue, a failed build by the instantiator.
        auto reference = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, key);
        if (reference) {
            auto overlay = _assetInstantiator->InstantiateLocal(reference, &parent->GetGameObject());
            if (auto* created = overlay.Get())
                if (auto* reveal = created->GetComponent<Runtime::EffectSequence>()) reveal->Play();
        }
    } else {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no overlay parent or asset services for \"" +
                                    std::string(key) + "\"; the bid is shown met without it");
    }
    // Runs whether or not an overlay could be built, so the texts show the met bid even when
    // assets are missing.
    BidMetLook(true);
}

void TeamWidget::TeamBidMetNoAnimation() {
    _bidMet = true;
    BidMetLook(false);
}

void TeamWidget::SetCornerIconScale(float scale, double duration) {
    auto* icon = widgetCornerIcon.Get();
    if (!icon) return;
    Runtime::TweenManager::Current().Kill(icon->GetGameObject());
    // A duration of zero or less sets the scale at once, which is how the icon is hidden: scale 0
    // with no tween. ShowNilBustIcon instead grows it to 0.75 over 0.2 seconds.
    if (duration <= 0) {
        icon->SetLocalScale({scale, scale, scale});
        return;
    }
    Runtime::Tweens::Scale(*icon, scale, duration);
}

void TeamWidget::ShowNilBustIcon() { SetCornerIconScale(NilBustIconScale, NilBustIconDuration); }

void TeamWidget::HideNilBustIcon() { SetCornerIconScale(0, 0); }

void TeamWidget::PaintBackground(const ThemeSystem::ThemePtr& theme) {
    const bool red = widgetColor == AvatarWidgetColor::Red;
    // The bag sprite does not depend on the theme, so it is set before the theme check. While the
    // bid is met it keeps its last sprite.
    if (!_bidMet)
        if (auto* bag = bagImage.Get()) bag->SetSprite(red ? redBag : blueBag);
    auto* background = widgetBackground.Get();
    if (!theme || !background) return;
    const auto& identifier = _bidMet ? bidMetBackground : (red ? opponentBackground : playerBackground);
    if (identifier) WidgetTheme::PaintBackground(*theme, *identifier, *background, GetGameObject().Name());
}

void TeamWidget::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    // Skips the repaint until the theme system and all three background identifiers are there.
    if (!_theme.HasThemeSystem() || !playerBackground || !opponentBackground || !bidMetBackground) return;
    PaintBackground(targetTheme);
}

// --- Effects ---

void TeamWidget::ShakeWidget() {
    auto* shaker = widgetShaker.Get();
    if (!shaker || !shaker->IsInitialized()) {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no shake sequence to play");
        return;
    }
    shaker->Play();
}

Runtime::Task<> TeamWidget::ShowBagAnimation() {
    auto* player = bagPlayer.Get();
    if (!player || !player->IsInitialized()) {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no bag animation to play; it is skipped");
        co_return;
    }
    Runtime::TaskCompletionSource<> played;
    // Subscribed before Play so that a completion raised straight away is not missed. The local
    // subscription lives in the coroutine until the wait ends, and TrySetResult tolerates a
    // repeated completion.
    Runtime::Subscription completed = player->OnCompleted().Subscribe([played] { played.TrySetResult(); });
    player->Play();
    auto done = played.GetTask();
    co_await done;
    completed = Runtime::Subscription();
}

Runtime::Task<> TeamWidget::PlayScoreVfx(std::int32_t points) {
    auto* effect = scoreVfxController.Get();
    if (!effect) {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no score effect to float " + SignedScore(points) +
                                    " with");
        co_return;
    }
    auto played = effect->PlayScoreVfx(points, 1);
    co_await played;
}

void TeamWidget::PlayAnnouncement(std::string announcement, std::int32_t team) {
    // The text is passed by value down to the coroutine, so it outlives this call even though
    // nobody waits for the task.
    PlayAnnouncementAwaited(std::move(announcement), team).Forget();
}

Runtime::Task<> TeamWidget::PlayAnnouncementAwaited(std::string announcement, std::int32_t team) {
    auto played = IAnnouncementManager::Instance()->PlayAnnouncement(std::move(announcement), team, -1,
                                                                     AnnouncementStyle::DelayNoSkip, nullptr);
    co_await played;
}

// --- Taps and the change-bid power-up ---

void TeamWidget::ShowTeamScoreExplanation() {
    // This context goes to the popup, with the score as displayed, such as "+50". The condition
    // below is evaluated against the game's context instead, or an empty one if there is none.
    auto context = MakeContext({{"isPlayerWidget", isPlayerWidget},
                                {"currentScore", bidPenaltyText ? bidPenaltyText->GetText() : std::string()}});
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    if (!conditions) {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no condition system to ask \"" +
                                    std::string(ExplanationCondition) + "\"; the explanation is not shown");
        return;
    }
    const ContextPtr game = IUIHelper::Instance()->GameContext();
    const bool passed = conditions->Evaluate(ExplanationCondition, game ? *game : Context());
    if (!passed) return;
    // A setting other than "v1" or "v2" leaves this null, and the tap shows nothing.
    const char* popup = nullptr;
    if (_teamScoreTutorial == "v1") popup = TeamScorePopup;
    if (_teamScoreTutorial == "v2") popup = TeamScorePopupV2;
    if (!popup) return;
    auto* popups = PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no popup manager to show \"" + popup + "\" with");
        return;
    }
    popups->ShowPopup(PopupType::StandardPopup, popup, std::move(context), {}, 1.0f).Forget();
}

void TeamWidget::OnUpdateScoreWidget() {
    const TeamData team = IUIHelper::Instance()->playerTeamData();
    // Both numbers are stored before a single refresh, so the text never shows a new trick count
    // over an old bid. The points are ten per bid: a bid of 5 shows "+50".
    _trickNumber = team.tricks;
    _bidNumber = team.bids;
    RefreshTricksOverBid();
    SetBidPenaltyText(team.bids * 10);
}

void TeamWidget::OnChangeBidTutorial() {
    // Taps are turned off while the tutorial points at the widget, so the explanation popup cannot
    // open over it; OnChangedBid turns them on again.
    if (auto* button = contextualButton.Get()) button->SetInteractable(false);
    auto highlighter = GameSystems::TryGet<IObjectHighlighter>();
    if (!highlighter) highlighter = std::make_shared<LayerObjectHighlighter>();
    highlighter->HighlightObject(GetGameObject(), TutorialSortingOrder);
}

void TeamWidget::OnChangedBid() {
    if (auto* button = contextualButton.Get()) button->SetInteractable(true);
    auto highlighter = GameSystems::TryGet<IObjectHighlighter>();
    // A new fallback highlighter can undo the lift made by an earlier one, because it holds no
    // state: the layers manager remembers where the canvas was.
    if (!highlighter) highlighter = std::make_shared<LayerObjectHighlighter>();
    highlighter->DeHighlightObject(GetGameObject());
}

}  // namespace Tarnwick::Spades
