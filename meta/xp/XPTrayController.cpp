/*
 * Draws the experience tray and runs its two sequences, for a gain and for a level-up. Awake reads
 * the counters and, except on the profile, registers both sequences as awaitable listeners; each
 * then slides the tray in, starts an announcement beside the count, waits a moment and slides out.
 * Figures from the raw experience counter have LevelStart taken off before they reach SetXP. The
 * sequences share currentXPAmount and isTrayOpen: a gain that reaches the limit leaves the tray
 * open for the level-up to use and close. A skipped level-up announcement can cut that sequence
 * short through two cancellation sources.
 */
#include "meta/xp/XPTrayController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "hud/announcements/AnnouncementManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/model/PresentationUtil.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

// Reserved once for both text buffers, which are cleared and refilled while counting, so they
// seldom have to grow.
constexpr std::size_t TextCapacity = 64;

// The four keys as 64-bit numbers; false when one is missing (or is not a number).
template <class... Out>
bool ReadAll(const NotificationPtr& notification, std::pair<const char*, Out*>... keys) {
    const ContextPtr data = notification ? notification->data : nullptr;
    if (!data) return false;
    try {
        // Reading stops at the first missing key, and earlier outputs may already be written by
        // then, so callers must ignore the values when this returns false.
        return (data->TryGetAs(keys.first, *keys.second) && ...);
    } catch (const ConversionError&) {
        return false;
    }
}

// Plain ungrouped digits stand in while there are no localization settings.
std::string FormatCount(std::int64_t value) {
    if (auto* settings = LocalizationSettings::TryCurrent()) return settings->FormatNumber(value);
    return std::to_string(value);
}

}  // namespace

void XPTrayController::Awake() {
    GameSystems::TryGet(statistics);
    _levelText.reserve(TextCapacity);
    _xpText.reserve(TextCapacity);
    if (statistics) {
        currentLevel = statistics->Get(LevelStatistic);
        // The limit the statistics give the counter now: the shipped tables keep no "newLevelLimit" of their
        // own, and this is the limit the next-level percent measures against.
        const std::int64_t start = LevelStart();
        // With a level running from 1000 to 1500 and the counter at 1200, the tray starts at 200
        // of 500.
        currentXPAmount = statistics->Get(ExperienceStatistic) - start;
        currentMaxXPAmount = statistics->GetLimit(ExperienceStatistic, PresentationUtil::EmptyContext()) - start;
    }
    // Must be read before SetXP below, which moves the shine: FillXPBar measures each new position
    // from this resting place.
    if (auto* shine = shinerImageTransform.Get()) initialShinePosition = shine->LocalPosition().x;
    if (auto* group = shinerCanvasGroup.Get()) group->SetAlpha(0);
    SetLevelText(currentLevel);
    SetXP(currentXPAmount, currentMaxXPAmount);
    if (!isPlayerProfile) {
        NotificationManager::AddAwaitableListener(this, std::string(ExperienceEarnedNotification),
                                                  [this](NotificationPtr n) { return OnExperienceEarnedEvent(std::move(n)); });
        NotificationManager::AddAwaitableListener(this, std::string(LevelUpNotification),
                                                  [this](NotificationPtr n) { return OnLevelUpEvent(std::move(n)); });
    }
    // Lets OnDestroy skip the notification clean-up when Awake never got this far.
    _registered = true;
    if (auto* settings = LocalizationSettings::TryCurrent())
        _localeChanged = settings->SelectedLocaleChanged().Subscribe([this](const Locale&) { SetLevelText(currentLevel); });
}

Runtime::Task<> XPTrayController::Start() {
    // Only the table's tray publishes its star as the shared marker, so a profile bar does not
    // replace it.
    if (!isPlayerProfile)
        if (auto* markers = PositionMarkers::Instance()) markers->SetXPTrayStarTransform(xpStarTransform.Get());
    NotificationManager::AddObserver(std::string(AnnouncementManager::SkippedNotification), this,
                                     [this](const NotificationPtr& n) { OnAnnouncementSkipped(n); });
    return {};
}

void XPTrayController::OnDestroy() {
    // The locale callback holds a plain pointer to this tray, so its subscription ends first, even
    // if nothing else was registered.
    _localeChanged = Runtime::Subscription();
    if (!_registered) return;
    NotificationManager::RemoveAllAwaitableListener(this);
    NotificationManager::RemoveObserver(this);
}

std::int64_t XPTrayController::LevelStart() const {
    return statistics ? statistics->GetLimitStart(ExperienceStatistic) : 0;
}

void XPTrayController::SetLevelText(std::int64_t level) {
    _levelText.clear();
    _levelText += xpLevelString.GetLocalizedString();
    _levelText += ' ';
    _levelText += std::to_string(level);
    if (auto* text = levelTMPRO.Get()) text->SetText(_levelText);
}

// Draws the text and the bar together and nothing more: currentXPAmount and currentMaxXPAmount
// stay as they are, and the sequences set them.
void XPTrayController::SetXP(std::int64_t xp, std::int64_t max) {
    _xpText.clear();
    _xpText += FormatCount(xp);
    _xpText += " / ";
    _xpText += FormatCount(max);
    if (auto* text = xpTMPRO.Get()) text->SetText(_xpText);
    FillXPBar(CalculateFillAmount(xp, max));
}

float XPTrayController::CalculateFillAmount(std::int64_t currentXP, std::int64_t maximumXP) {
    // The figures are already measured from the level's start.
    return PresentationUtil::LevelProgress(currentXP, 0, maximumXP);
}

void XPTrayController::FillXPBar(float fill) {
    if (auto* bar = yellowBar.Get()) bar->SetFillAmount(fill);
    Runtime::RectTransform* shine = shinerImageTransform.Get();
    Runtime::RectTransform* barRect = yellowBarTransform.Get();
    if (!shine || !barRect) return;
    Runtime::Vector3 position = shine->LocalPosition();
    // Keeps the shine at the end of the filled part. With a resting x of -300, an offset of 20, a
    // half-full bar 600 wide and a shine 40 wide, x becomes -300 + 20 + 300 - 20 = 0.
    position.x = initialShinePosition + shinerOffset + fill * barRect->GetRect().width - shine->GetRect().width / 2;
    shine->SetLocalPosition(position);
}

// --- Slides -----------------------------------------------------------------------------------------------

Runtime::Task<> XPTrayController::ShowXPTray() {
    if (isTrayOpen) return Runtime::CompletedTask();
    return Slide(visibleYPosition, true);
}

Runtime::Task<> XPTrayController::HideXPTray() {
    if (!isTrayOpen) return Runtime::CompletedTask();
    return Slide(hiddenYPosition, false);
}

Runtime::Task<> XPTrayController::Slide(float toY, bool opens) {
    Runtime::RectTransform* tray = trayTransform.Get();
    if (!tray) co_return;
    // A slide started during another takes over from where the tray is.
    _slide.Kill();
    _slide = Runtime::Tweens::AnchorPosY(*tray, toY, animationSpeed);
    auto wait = _slide.Wait();
    const Runtime::TweenEnd end = co_await wait;
    // A slide that is cut short leaves the flag alone, so it tells which end the tray last fully
    // reached.
    if (end == Runtime::TweenEnd::Completed) isTrayOpen = opens;
}

// --- Shine, flash and star --------------------------------------------------------------------------------

void XPTrayController::FadeInShiner() {
    Runtime::CanvasGroup* group = shinerCanvasGroup.Get();
    if (!group) return;
    _shine.Kill();
    // The callback captures a Ref instead of the controller, so it does nothing if the particle
    // system is gone when the fade ends.
    Runtime::Ref<Runtime::ParticleSystem> particles = shinerParticles;
    _shine = Runtime::Tweens::Fade(*group, 1, ShineFadeSeconds).OnComplete([particles] {
        if (auto* shown = particles.Get()) shown->Play();
    });
}

void XPTrayController::FadeOutShiner() { FadeOutShinerAsync().Forget(); }

Runtime::Task<> XPTrayController::FadeOutShinerAsync() {
    Runtime::CanvasGroup* group = shinerCanvasGroup.Get();
    if (!group) co_return;
    // Both fades share one tween handle, so starting either stops the other from driving the same
    // alpha.
    _shine.Kill();
    _shine = Runtime::Tweens::Fade(*group, 0, ShineFadeSeconds);
    auto wait = _shine.Wait();
    co_await wait;
    // Stopped only after the wait, so the particles keep playing while the shine fades.
    if (auto* particles = shinerParticles.Get()) particles->Stop();
}

// Fades the green bar in over 0.2 s, holds it, then fades it out over 0.2 s; a hold of 1.0 takes
// 1.4 s in all. Callers do not wait for it.
void XPTrayController::Flash(double holdSeconds) {
    Runtime::CanvasGroup* group = greenBarBG.Get();
    if (!group) return;
    _flash.Kill();
    Runtime::Ref<Runtime::CanvasGroup> target(group);
    _flash = Runtime::Tweens::Fade(*group, 1, FlashSeconds).OnComplete([target, holdSeconds] {
        if (auto* shown = target.Get()) Runtime::Tweens::Fade(*shown, 0, FlashSeconds).SetDelay(holdSeconds);
    });
}

void XPTrayController::ScaleStar(float targetScale) {
    Runtime::Image* star = starImage.Get();
    if (!star) return;
    _starPulse.Kill();
    // A pulse cut short may leave the star enlarged, so each new one starts from normal size.
    star->GetTransform().SetLocalScale({1, 1, 1});
    // Four yoyo loops run up, down, up, down in 0.8 s and end at normal size; an odd number would
    // leave the star at the target scale.
    _starPulse = Runtime::Tweens::Scale(star->GetTransform(), targetScale, StarPulseSeconds)
                     .SetLoops(4, Runtime::LoopType::Yoyo);
}

void XPTrayController::TriggerStarScaleAndParticles() {
    ScaleStar(1.3f);
    EnableStarParticles();
}

void XPTrayController::EnableStarParticles() {
    if (auto* particles = starIconParticles.Get()) particles->Play();
}

void XPTrayController::DisableStarParticles() {
    if (auto* particles = starIconParticles.Get()) particles->Stop();
}

void XPTrayController::AddXPTestButton() {
    NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(this, std::string("PostAnnoucementRoundOver"), MakeContext()))
        .Forget();
}

// --- Counting ---------------------------------------------------------------------------------------------

Runtime::Task<> XPTrayController::Count(std::int64_t start, std::int64_t end, std::int64_t max, double duration,
                                        Runtime::CancellationToken token) {
    // Progress follows elapsed time rather than a number of frames, so a slow frame makes a bigger
    // step and the duration holds. The first step is taken before the first wait.
    double t = 0;
    std::int64_t last = start;
    for (;;) {
        if (t >= duration) break;
        t += Runtime::Time::Current().DeltaTime();
        const float progress = static_cast<float>(std::clamp(t / duration, 0.0, 1.0));
        const float exact = static_cast<float>(start) + static_cast<float>(end - start) * progress;
        // Drops the fraction: halfway from 200 to 320 gives 260, and a quarter of the way from 0
        // to 70 gives 17, not 17.5. Frames that land on the same whole number redraw nothing.
        const auto value = static_cast<std::int64_t>(exact);
        if (value != last) {
            SetXP(value, max);
            last = value;
        }
        // Leaves without the final SetXP, so the last figure drawn stays on screen and the caller
        // still has to record the real amount.
        if (token.IsCancellationRequested()) co_return;
        auto next = Runtime::NextFrame();
        co_await next;
    }
    // Writes the exact end, since the steps pass through float, which cannot hold every large
    // whole number. A duration of zero comes straight here.
    SetXP(end, max);
}

namespace {

// 0.5 s for no change up to 1 s for a whole bar or more.
double CountDuration(std::int64_t start, std::int64_t end, std::int64_t max, bool eitherWay) {
    // From 200 to 320 of 500 the share is 0.24, giving 0.62 s. Without a positive maximum the full
    // second is used. A falling count has a negative share, which clamps to 0.5 s unless eitherWay
    // is set.
    float share = max > 0 ? static_cast<float>(end - start) / static_cast<float>(max) : 1.0f;
    if (eitherWay) share = std::fabs(share);
    return 0.5 + 0.5 * std::clamp(share, 0.0f, 1.0f);
}

}  // namespace

Runtime::Task<> XPTrayController::AnimateXPAsync(std::int64_t newNumber, std::int64_t newMaxXP) {
    // Starts from currentXPAmount, not from whatever is drawn, so that field must still hold the
    // old figure when this is called.
    return Count(currentXPAmount, newNumber, newMaxXP, CountDuration(currentXPAmount, newNumber, newMaxXP, false), {});
}

Runtime::Task<> XPTrayController::AnimateXPDownAsync(std::int64_t fromNumber, std::int64_t toNumber) {
    // The starting figure is also the maximum, so the bar begins full: from 500 it counts down to
    // "0 / 500" in half a second.
    return Count(fromNumber, toNumber, fromNumber, 0.5, {});
}

Runtime::Task<> XPTrayController::AnimateXPTask(std::int64_t start, std::int64_t end, std::int64_t max,
                                                Direction direction, Runtime::CancellationToken token) {
    (void)direction;  // the way is in the figures; the duration counts either way the same
    return Count(start, end, max, CountDuration(start, end, max, true), std::move(token));
}

Runtime::Task<> XPTrayController::ResetBarAsync() {
    Flash(1.0);
    if (auto* bar = yellowBar.Get()) {
        _barReset.Kill();
        _barReset = Runtime::Tweens::FillAmount(*bar, 0, resetBarAnimDuration).SetEase(Runtime::Ease::Linear);
    }
    // Only this count is awaited; the flash and the fill tween run beside it. It begins at
    // currentMaxXPAmount, so the caller must set that field first.
    auto down = AnimateXPDownAsync(currentMaxXPAmount, 0);
    co_await down;
}

// --- The sequences ----------------------------------------------------------------------------------------

Runtime::Task<> XPTrayController::OnExperienceEarnedEvent(NotificationPtr notification) {
    std::int64_t amount = 0, original = 0, limit = 0, delta = 0;
    if (!ReadAll(notification, std::pair{"amount", &amount}, std::pair{"original", &original},
                 std::pair{"limit", &limit}, std::pair{"delta", &delta}))
        co_return;
    // The gain arrives before the counter moves, so the level's start is still this level's.
    const std::int64_t start = LevelStart();
    // With a start of 1000, an amount of 1320, an original of 1200 and a limit of 1500 become 320,
    // 200 and 500. The delta is a difference already, so it is not shifted.
    amount -= start;
    original -= start;
    limit -= start;

    if (statistics) currentLevel = statistics->Get(LevelStatistic);
    // Drawn before the slide, so the tray comes into view showing the figures from before the
    // gain.
    SetXP(original, limit);
    SetLevelText(currentLevel);
    auto show = ShowXPTray();
    co_await show;
    OnExperienceEarned.Invoke();
    FadeInShiner();

    // A gain short of the limit counts to its full value and closes the tray. One that reaches it
    // stops at a full bar and leaves the tray open for the level-up: 450 plus 120 against 500
    // counts to 500, not 570.
    const bool closes = amount < limit;
    const std::int64_t target = closes ? original + delta : limit;
    auto context = MakeContext();
    context->Set("xpAmount", delta);
    // The announcement is not awaited and may outlast the tray, so its star action goes through a
    // Ref that is checked when called.
    Runtime::Ref<XPTrayController> self(this);
    context->Set("starParticleAction", std::make_shared<std::function<void()>>([self] {
                     if (auto* tray = self.Get()) tray->TriggerStarScaleAndParticles();
                 }));
    IAnnouncementManager::Instance()
        ->PlayAnnouncement(std::string(CollectAnnouncementId), 0, -1, AnnouncementStyle::DelayNoSkip, context)
        .Forget();

    auto count = AnimateXPAsync(target, limit);
    co_await count;
    auto fade = FadeOutShinerAsync();
    co_await fade;
    // Set only after the count, which takes its starting figure from this field; any earlier and
    // the count would start from the new amount.
    currentXPAmount = amount;
    auto settle = Runtime::Delay(SettleMilliseconds);
    co_await settle;
    if (closes) {
        auto hide = HideXPTray();
        co_await hide;
    }
}

Runtime::Task<> XPTrayController::OnLevelUpEvent(NotificationPtr notification) {
    std::int32_t value = 0;
    std::int64_t original = 0, newLevelLimit = 0, result = 0;
    const ContextPtr data = notification ? notification->data : nullptr;
    bool complete = false;
    try {
        complete = data && data->TryGetAs("value", value) && data->TryGetAs("original", original) &&
                   data->TryGetAs("newLevelLimit", newLevelLimit) && data->TryGetAs("result", result);
    } catch (const ConversionError&) {
        complete = false;
    }
    if (!complete) co_return;
    // The level has been raised by now: its start is where the new level begins.
    const std::int64_t start = LevelStart();
    // With the new level starting at 1500, a limit of 2100 and a result of 1570 become 600 and 70.
    newLevelLimit -= start;
    result -= start;

    // Each level-up gets new sources, because a cancelled one stays cancelled and an earlier skip
    // would cut this sequence short too. The tokens are taken before the first wait, so a skip at
    // any later point reaches them.
    _xpAnimationCancellationTokenSource = Runtime::CancellationTokenSource();
    _levelUpAnimationCancellationTokenSource = Runtime::CancellationTokenSource();
    const Runtime::CancellationToken xpToken = _xpAnimationCancellationTokenSource.Token();
    const Runtime::CancellationToken waitToken = _levelUpAnimationCancellationTokenSource.Token();
    currentLevel = value;
    // Both fields are set before the bar moves: ResetBarAsync counts down from the maximum, and
    // the count up starts from this zero.
    currentXPAmount = 0;
    currentMaxXPAmount = newLevelLimit;
    // After a gain that filled the bar the tray is still open, so the slide is skipped.
    if (!isTrayOpen) {
        auto show = ShowXPTray();
        co_await show;
    }
    OnLevelUp.Invoke();
    auto context = MakeContext();
    context->Set("newLevel", currentLevel);
    IAnnouncementManager::Instance()
        ->PlayAnnouncement(std::string(LevelUpAnnouncementId), 0, -1, LevelUpStyle(), context)
        .Forget();
    Flash(0.5);
    auto reset = ResetBarAsync();
    co_await reset;
    FadeInShiner();
    auto count = AnimateXPTask(currentXPAmount, result, newLevelLimit, Direction::Up, xpToken);
    co_await count;
    FadeOutShiner();
    // The level label changes only now, so the old number stays up until the new level's bar has
    // been counted. The amount recorded next is the full result even if the count was cut short.
    SetLevelText(currentLevel);
    currentXPAmount = result;

    auto settle = Runtime::Delay(SettleMilliseconds, waitToken);
    // Turns a cancelled wait into a true result instead of an exception. If the skip came during
    // the count, this token is already cancelled and the pause is cut short as well.
    auto quietSettle = Runtime::SuppressCancellationThrow(settle);
    const bool cancelled = co_await quietSettle;
    if (cancelled) {
        // After a skip the tray slides out on its own and whoever posted the level-up goes on at
        // once; otherwise the poster also waits for the slide.
        HideTray();
        co_return;
    }
    auto hide = HideXPTray();
    co_await hide;
}

// A set levelUpStyleSource wins, then the remote variable once the service is ready, then
// DelayNoSkip. It is looked up on every call, so a skip is judged by the style in force at that
// moment, not the one the announcement was started with.
AnnouncementStyle XPTrayController::LevelUpStyle() const {
    if (levelUpStyleSource) return levelUpStyleSource();
    if (auto remote = GameSystems::TryGet<RemoteConfigService>(); remote && remote->IsReady())
        return remote->GetVariable(std::string(LevelUpStyleVariable), AnnouncementStyle::DelayNoSkip);
    return AnnouncementStyle::DelayNoSkip;
}

void XPTrayController::OnAnnouncementSkipped(const NotificationPtr& notification) {
    const ContextPtr data = notification ? notification->data : nullptr;
    std::string name;
    try {
        if (!data || !data->TryGetAs(std::string(AnnouncementManager::AnnouncementNameKey), name)) return;
    } catch (const ConversionError&) {
        return;
    }
    // The notification carries the name of the skipped announcement, so other announcements are
    // filtered out here, as is the level-up under any style but TapToSkip.
    if (name != LevelUpAnnouncementId || LevelUpStyle() != AnnouncementStyle::TapToSkip) return;
    StopAnimation();
}

void XPTrayController::StopAnimation() {
    // The first source ends the count up and the second the pause after it. The slide in and the
    // count down in ResetBarAsync take no token, so they run to their end.
    _xpAnimationCancellationTokenSource.Cancel();
    _levelUpAnimationCancellationTokenSource.Cancel();
}

}  // namespace Tarnwick::Spades
