/*
 * Fills the header of the league screen: the ladder of tiers with its title, the time left, the
 * day's rank change and the text shown while leagues are locked. Several components fetch the
 * league once in Awake and draw from it in Start, with a fallback text when there is none.
 * LeaguesScrollController creates the slots and gives the player's slot to LeaguesScrollView,
 * which waits for the end of the frame before scrolling to it. The timer then checks for changes
 * every frame, while the rank widget redraws on notifications.
 */
#include "meta/leagues/LeaguesHeaderWidgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/actionbar/buttons/ActionBarButtonSupport.h"
#include "meta/leagues/LeagueReads.h"
#include "runtime/core/Awaitables.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

namespace {

// These tints apply only to a slot without a sprite; a real sprite is drawn in white so that its
// own colours show.
constexpr Runtime::Color LockedTint = Runtime::Color::FromRgba8(0x78, 0x90, 0x9C);
constexpr Runtime::Color UnlockedTint = Runtime::Color::FromRgba8(0xFF, 0xC1, 0x07);

}  // namespace

// --- LeagueIncrementalTierView -------------------------------------------------------------------------

Runtime::Task<> LeagueIncrementalTierView::Start() {
    auto league = LeagueReads::League();
    // No league, a league that is not running and a tier that is not repeated all end as 0 here,
    // and the badge then removes its own object.
    const std::int32_t increment = league && league->IsActive() ? league->GetCurrentLeagueTier().increment : 0;
    if (increment > 0) {
        if (auto* text = incrementalTierText.Get()) text->SetText(std::to_string(increment));
    } else {
        Runtime::Destroy(GetGameObject());
    }
    co_return;
}

// --- LeagueSlotView -------------------------------------------------------------------------------------

void LeagueSlotView::ShowSprite(const std::shared_ptr<const Runtime::Sprite>& sprite, bool locked) {
    Runtime::Image* icon = leagueIcon.Get();
    // The number stands in for the picture, so exactly one of them identifies the tier; this runs
    // before the icon check so that it also works on a slot without an icon.
    if (auto* number = tierNumberText.Get()) number->GetGameObject().SetActive(sprite == nullptr);
    if (!icon) return;
    if (sprite) {
        icon->SetSprite(sprite);
        icon->SetColor(Runtime::Color::White());
    } else {
        icon->SetColor(locked ? LockedTint : UnlockedTint);
    }
}

void LeagueSlotView::SetupLeagueSlot(std::shared_ptr<const Runtime::Sprite> targetLockedSprite,
                                     std::shared_ptr<const Runtime::Sprite> targetUnlockedSprite, bool isLeagueUnlocked,
                                     bool isActiveLeague) {
    lockedSprite = std::move(targetLockedSprite);
    unlockedSprite = std::move(targetUnlockedSprite);
    isUnlocked = isLeagueUnlocked;
    isCurrentActiveLeague = isActiveLeague;
    // Being locked wins over being active: the slot gets its locked look and returns, leaving
    // size, shine and badge as the template has them.
    if (!isUnlocked) {
        ShowSprite(lockedSprite, true);
        return;
    }
    ShowSprite(unlockedSprite, false);
    Runtime::RectTransform* square = leagueTransform.Get();
    if (isCurrentActiveLeague) {
        if (auto* shine = shineObject.Get()) shine->GetGameObject().SetActive(true);
        if (auto* badge = incrementalTierView.Get()) badge->GetGameObject().SetActive(true);
        if (square) square->SetSizeDelta({activeLeagueSize, activeLeagueSize});
        DoShine();
    } else {
        if (square) square->SetSizeDelta({inactiveLeagueSize, inactiveLeagueSize});
        if (auto* shine = shineObject.Get()) shine->GetGameObject().SetActive(false);
    }
}

// One pass moves the shine to `endPosition`, puts it back at `startPosition`, waits and calls this
// method again. With the default values a pass takes 1 + 2.5 = 3.5 seconds. The first pass starts
// from wherever the shine already stands, since `startPosition` is applied only after a move. The
// loop ends when the shine object is gone.
void LeagueSlotView::DoShine() {
    Runtime::RectTransform* shine = shineObject.Get();
    if (!shine) return;
    Runtime::Tweens::AnchorPos(*shine, endPosition, moveDuration).OnComplete([this] {
        if (auto* moved = shineObject.Get()) moved->SetAnchoredPosition(startPosition);
        Runtime::Tweens::DelayedCall(loopDelay, [this] { DoShine(); }, *this);
    });
}

// --- LeaguesScrollView ----------------------------------------------------------------------------------

Runtime::Task<> LeaguesScrollView::Start() {
    // The ladder's controller builds the slots as it starts, in this same frame.
    auto built = Runtime::EndOfFrame();
    co_await built;
    // Nothing scrolls when no slot was marked, which is the case without a running league or when
    // the player's tier has no display row.
    if (auto* active = _currentActiveLeagueTransform.Get()) ScrollToHorizontally(*active, true);
}

void LeaguesScrollView::ScrollToHorizontally(Runtime::RectTransform& slot, bool isInstant) {
    Runtime::GameObject* container = leagueSlotsContainer.Get();
    Runtime::ScrollRect* scroll = scrollRect.Get();
    if (!container || !scroll) return;
    Runtime::RectTransform& content = container->GetTransform();
    // The slots may have been created in this same frame, so the layout is forced now; otherwise
    // the positions read below could be those from before they were arranged.
    Runtime::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    Runtime::RectTransform& space = scroll->GetGameObject().GetTransform();
    // Moving the content by the slot's distance from the view's origin brings the slot to that origin.
    const float x1 = space.InverseTransformPoint(content.Position()).x;
    const float x2 = space.InverseTransformPoint(slot.Position()).x;
    // The x1 terms cancel, leaving the anchored x minus x2. With an anchored x of 0, x1 = -100 and
    // x2 = 400 this gives 0 + 100 - 500 = -400, which moves the slot from 400 to 0. The height is
    // kept.
    const Runtime::Vector2 to{content.AnchoredPosition().x - x1 + (x1 - x2), content.AnchoredPosition().y};
    if (isInstant) {
        // Movement still under way is stopped first, so that it does not carry the content away
        // from the position set next.
        scroll->StopMovement();
        content.SetAnchoredPosition(to);
    } else {
        Runtime::Tweens::ContentPosition(*scroll, to, ScrollDuration);
    }
}

// --- LeaguesScrollController ----------------------------------------------------------------------------

void LeaguesScrollController::Awake() { _offlineLeague = LeagueReads::League(); }

Runtime::Task<> LeaguesScrollController::Start() {
    InitializeScrollView();
    co_return;
}

// Slots are added to the container without clearing it, so a second call would append another full
// ladder. The fallback title is written before any early return and stays unless the player's tier
// is found with a display row.
void LeaguesScrollController::InitializeScrollView() {
    if (auto* title = _leagueTitle.Get()) title->SetText(LocalizationManager::Localize(NoTierTitleKey));
    if (!_offlineLeague || !_leagueSlotsContainer) return;
    const OfflineLeagueTier current = _offlineLeague->GetCurrentLeagueTier();
    const std::vector<OfflineLeagueTier> tiers = LeagueReads::Tiers(*_offlineLeague);
    auto assets = GameSystems::TryGet<GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    auto reference =
        assets ? assets->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, SlotTemplateId) : nullptr;
    // Without the template or the instantiator no slot can be made, so the ladder stays empty and
    // the fallback title remains.
    if (!reference || !instantiator) {
        LeagueReads::LogError(std::string("the ladder's slot ") + SlotTemplateId + " is not in the catalogue");
        return;
    }
    bool activeFound = false;
    for (const OfflineLeagueTier& tier : tiers) {
        Runtime::GameObject* slot = instantiator->Instantiate(reference, _leagueSlotsContainer.Get()).Get();
        if (!slot) continue;
        const bool active = _offlineLeague->IsActive() && tier.name == current.name;
        // Recorded before the display row is looked up, so a player's tier that merely lacks its
        // row does not also raise the error after the loop.
        activeFound = activeFound || active;
        const auto display = LeagueReads::TierDisplay(tier.name);
        // The slot created above stays in the ladder with the template's look; it gets no number
        // and is not marked as the player's.
        if (!display) continue;
        if (active) {
            InitializeTextFields(*display, tier.name);
            if (auto* view = _view.Get()) view->SetCurrentActiveLeagueTransform(&slot->GetTransform());
        }
        auto* slotView = slot->GetComponent<LeagueSlotView>();
        // The number is written for every slot that reaches this point, even one with a picture;
        // ShowSprite decides whether it is visible.
        if (slotView && slotView->tierNumberText) slotView->tierNumberText->SetText(std::to_string(tier.number));
        if (slotView)
            slotView->SetupLeagueSlot(display->iconLocked, display->icon, !tier.isLocked, active);
    }
    if (_offlineLeague->IsActive() && !activeFound)
        LeagueReads::LogError("the player's tier " + current.ToString() + " is none of the " +
                              std::to_string(tiers.size()) + " tiers of the ladder; no tier is marked");
}

void LeaguesScrollController::InitializeTextFields(const OfflineLeagueTierDisplayData& activeLeague,
                                                   const std::string& tierName) {
    if (auto* title = _leagueTitle.Get()) title->SetText(LeagueReads::TierTitle(&activeLeague, tierName));
    if (auto* subtitle = _subTitle.Get()) {
        const std::int64_t zone = _offlineLeague ? _offlineLeague->GetPromotionZone() : 0;
        subtitle->SetText(LocalizationManager::Localize(_subTitleLocString.TableEntryReference, {zone}));
    }
}

// --- LeagueTimerController ------------------------------------------------------------------------------

void LeagueTimerController::Awake() { _offlineLeague = LeagueReads::League(); }

Runtime::Task<> LeagueTimerController::Start() {
    UpdateTimeRemaining();
    co_return;
}

void LeagueTimerController::Update() { UpdateTimeRemaining(); }

void LeagueTimerController::UpdateTimeRemaining() {
    // The value of -1 tick stands for having no league and reads as time's up, because EntryFor
    // treats zero and below that way.
    timeRemaining = _offlineLeague ? _offlineLeague->GetTimeRemaining() : Runtime::TimeSpan(-1);
    // This runs every frame, so the text is localized again only when the value differs.
    // `lastUpdateTimespan` starts empty, which makes the first call write the text.
    if (lastUpdateTimespan && *lastUpdateTimespan == timeRemaining) return;
    lastUpdateTimespan = timeRemaining;
    if (auto* text = timerText.Get()) text->SetText(FormatTimeLeft(timeRemaining));
}

// The tests run from the longest span to the shortest, each relying on the ones before it. 3 days
// 4 hours gives the days entry with 3, 1 day 5 hours the days-and-hours entry with only 5, 5 hours
// 30 minutes the hours entry with 5 and 30, and 40 seconds the minutes entry with 0.
LeagueTimerController::Entry LeagueTimerController::EntryFor(Runtime::TimeSpan timeLeft) {
    if (timeLeft.Ticks() <= 0) return {TimesUpLocKey, {}};
    const double days = timeLeft.TotalDays();
    if (days > 2) return {DaysLeftLocKey, {static_cast<std::int64_t>(std::floor(days))}};
    if (days >= 1) return {DaysHoursLeftLocKey, {timeLeft.Hours()}};
    if (timeLeft.TotalHours() >= 1)
        return {HoursLeftLocKey, {static_cast<std::int64_t>(std::floor(timeLeft.TotalHours())), timeLeft.Minutes()}};
    return {MinutesLeftLocKey, {timeLeft.Minutes()}};
}

// The icon is the first argument of every entry and the numbers follow in order, so 5 hours 30
// minutes passes the icon, 5 and 30. The localized texts depend on that order.
std::string LeagueTimerController::FormatTimeLeft(Runtime::TimeSpan timeLeft) const {
    const Entry entry = EntryFor(timeLeft);
    LocParameters arguments{iconString};
    for (std::int64_t number : entry.numbers) arguments.emplace_back(number);
    return LocalizationManager::Localize(entry.key, arguments);
}

// --- LeaguesPlacementWidgetController -------------------------------------------------------------------

void LeaguesPlacementWidgetController::Awake() { _offlineLeague = LeagueReads::League(); }

Runtime::Task<> LeaguesPlacementWidgetController::Start() {
    for (const char* name : {"OfflineLeaguePlayerRankUp", "OfflineLeaguePlayerRankDown"})
        NotificationManager::AddObserver(name, *this, [this](const NotificationPtr&) { UpdateView(); });
    UpdateView();
    co_return;
}

// The observers added in Start capture `this`, so they must be gone before the component is.
void LeaguesPlacementWidgetController::OnDestroy() { NotificationManager::RemoveObserver(this); }

void LeaguesPlacementWidgetController::UpdateView() {
    Runtime::Text* text = placementText.Get();
    if (!text) return;
    const std::int64_t change = _offlineLeague ? LeagueReads::RankChangeForToday(*_offlineLeague) : 0;
    // A negative change is shown with `positiveString`, as a smaller rank number is a better
    // place: -3 appears as a gain of 3, and 2 as a loss of 2. The sign is dropped because the
    // styling carries the direction.
    if (change < 0)
        text->SetText(LocalizationManager::Localize(_differenceLocString.TableEntryReference, {positiveString, -change}));
    else if (change == 0)
        text->SetText(LocalizationManager::Localize(_neutralLocString.TableEntryReference, {neutralString}));
    else
        text->SetText(LocalizationManager::Localize(_differenceLocString.TableEntryReference, {negativeString, change}));
}

// --- LeagueContainerLocked ------------------------------------------------------------------------------

LeagueContainerLocked::Shown LeagueContainerLocked::TextFor(std::int32_t roundUnlocked, std::int64_t lifetimeRounds,
                                                            bool useLevelUnlock, std::int32_t levelUnlocked) const {
    // In level mode the number is the level required, not the levels still missing.
    if (useLevelUnlock) return {levelsToUnlockLocKey.TableEntryReference, levelUnlocked};
    // Rounds count down and stop at 0. With 7 required, 3 played leaves 4, 6 played leaves 1 and
    // picks the singular key, and 9 played gives 0 with the plural key.
    const std::int64_t left = std::max<std::int64_t>(0, static_cast<std::int64_t>(roundUnlocked) - lifetimeRounds);
    return {left == 1 ? roundsToUnlockLocKeySingular.TableEntryReference : roundsToUnlockLocKey.TableEntryReference,
            left};
}

// The text is worked out once here, so it does not follow rounds played while this component
// lives.
void LeagueContainerLocked::Awake() {
    const Shown shown = TextFor(ActionBarButtonSupport::RemoteThreshold("offlineLeague.roundUnlocked", 7),
                                ActionBarButtonSupport::Statistic("lifetimeRoundCount"),
                                ActionBarButtonSupport::RemoteBool("offlineLeague.useLevelUnlock", false),
                                ActionBarButtonSupport::RemoteThreshold("offlineLeague.levelUnlocked", 6));
    if (auto* text = lockedTextBox.Get()) text->SetText(LocalizationManager::Localize(shown.key, {shown.number}));
}

}  // namespace Tarnwick::Spades
