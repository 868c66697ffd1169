/*
 * Runs the offer to save a broken streak. ShowImpl resets the streak, Start picks the save-me
 * button and sets off BreakAnimation, and the click handlers lead to one of two ends.
 * RunRewardedVideo writes its result under ReplayRoundKey, restores the streak if the video was
 * watched, and closes; the other two buttons just close, which leaves the reset in force.
 * _videoUnderWay and IsClosing together keep a second video from starting.
 */
#include "hud/winstreak/WinStreakSaveMePopup.h"

#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "services/ads/IAdManager.h"
#include "table/powerups/TimedButton.h"

namespace Tarnwick::Spades {

namespace {

void SetActive(const Runtime::Ref<Runtime::GameObject>& object, bool active) {
    if (Runtime::GameObject* target = object.Get()) target->SetActive(active);
}

// Gives the transform of the object the image sits on, so scaling or moving it carries the
// object's children along. Null when the image is not set.
Runtime::RectTransform* RectOf(const Runtime::Ref<Runtime::Image>& image) {
    Runtime::Image* target = image.Get();
    return target ? &target->GetGameObject().GetTransform() : nullptr;
}

}  // namespace

void WinStreakSaveMePopup::Awake() {
    if (!remoteConfigService) GameSystems::TryGet(remoteConfigService);
    if (!replayRoundService) GameSystems::TryGet(replayRoundService);
    if (!offlineLeague) GameSystems::TryGet(offlineLeague);
    if (!_statistics) GameSystems::TryGet(_statistics);
    if (auto* button = saveMeRegularButton.Get()) button->OnClick().Subscribe(*this, [this] { HandleRVButtonClick(); });
    // The countdown button has no click event of its own here: the Button on the same object is
    // used, and it leads to the same handler as the plain one.
    if (auto* timed = saveMeTimedbutton.Get())
        if (auto* button = timed->GetGameObject().GetComponent<Runtime::Button>())
            button->OnClick().Subscribe(*this, [this] { HandleRVButtonClick(); });
    if (auto* button = closeButton.Get()) button->OnClick().Subscribe(*this, [this] { HandleCloseButtonClick(); });
    if (auto* button = playAgainButton.Get())
        button->OnClick().Subscribe(*this, [this] { HandlePlayAgainButtonClick(); });
}

void WinStreakSaveMePopup::ShowImpl() {
    PopupBase::ShowImpl();
    // Whatever the player does next, the streak is broken from here on; only a finished video mends it.
    if (offlineLeague) offlineLeague->ResetWinStreak();
}

Runtime::Task<> WinStreakSaveMePopup::Start() {
    SetActive(stampWhole, true);
    SetActive(stampBroken, false);
    SetActive(redCross, false);
    // The plain button is hidden first and shown again only if it is chosen below, so the two
    // offers, which share one place, do not appear together.
    if (auto* button = saveMeRegularButton.Get()) button->GetGameObject().SetActive(false);
    const std::int32_t multiplier = offlineLeague ? offlineLeague->GetMultiplierPreReplayOffer() : 1;
    if (auto* text = scoreText.Get()) text->SetText("x " + std::to_string(multiplier));
    const bool timed = replayRoundService && replayRoundService->GetButtonStyle() == BoostButtonStyle::Timed;
    // The timed style needs both the service's word and the button itself; if either is missing,
    // the plain button is shown instead.
    if (timed && saveMeTimedbutton) {
        saveMeTimedbutton->GetGameObject().SetActive(true);
        saveMeTimedbutton->SetupTimedButton(true, replayRoundService->GetTimedButtonDuration());
    } else if (auto* button = saveMeRegularButton.Get()) {
        button->GetGameObject().SetActive(true);
    }
    // The task is kept as well as set going, and Start returns without waiting for it, so the
    // buttons can be used while the badge is still breaking.
    _breaking = BreakAnimation();
    _breaking.Forget();
    return {};
}

// With the default values the cross appears at 500 ms, starts to shrink at 750 and lands at 950.
// The badge breaks at that moment, is punched until 1050, and its halves have parted by about
// 1250.
Runtime::Task<> WinStreakSaveMePopup::BreakAnimation() {
    Runtime::RectTransform* cross = RectOf(redCrossImage);
    if (cross) {
        // A scale of zero duration puts the cross at double size while its object is still hidden,
        // so that it is seen coming down onto the badge.
        auto grown = Runtime::Tweens::Scale(*cross, 2.0f, 0).Wait();
        co_await grown;
    }
    auto pause = Runtime::Delay(animationStartDelay);
    co_await pause;
    SetActive(redCross, true);
    auto stamp = Runtime::Delay(250);
    co_await stamp;
    // Looked up again, because the image may have gone during the two delays.
    if ((cross = RectOf(redCrossImage)) != nullptr) {
        auto landed = Runtime::Tweens::Scale(*cross, 1.0f, redCrossScaleAnimDuration).Wait();
        co_await landed;
    }
    SetActive(stampWhole, false);
    SetActive(stampBroken, true);
    if (Runtime::RectTransform* badge = RectOf(scoreContainerImage)) {
        auto punched = Runtime::Tweens::PunchScale(*badge, scorePunchAnimScale, scorePunchAnimDuration,
                                                   {.vibrato = 0, .elasticity = 0})
                           .Wait();
        co_await punched;
    }
    // The halves are not awaited: the task ends as they start to move. From a shared x of 0 they
    // go to -8 and 5, which opens a gap of 13.
    if (Runtime::RectTransform* left = RectOf(stampBrokenImageLeft))
        Runtime::Tweens::LocalMoveX(*left, stampBrokenLeftOffset, stampMoveAnimDuration);
    if (Runtime::RectTransform* right = RectOf(stampBrokenImageRight))
        Runtime::Tweens::LocalMoveX(*right, stampBrokenRightOffset, stampMoveAnimDuration);
}

void WinStreakSaveMePopup::HandleRVButtonClick() {
    // One video at a time: a second tap while it plays changes nothing.
    if (_videoUnderWay || IsClosing()) return;
    RunRewardedVideo().Forget();
}

Runtime::Task<> WinStreakSaveMePopup::RunRewardedVideo() {
    // Set before the first wait, so a tap that comes during loading is already turned away.
    _videoUnderWay = true;
    std::shared_ptr<Ads::IAdManager> ads = GameSystems::TryGet<Ads::IAdManager>();
    bool watched = false;
    if (ads) {
        // Whether it arrived in time is not asked: showing a video that did not arrive fails anyway.
        auto loading = ads->LoadRewardedVideoAndWait(ads->RvTimeout(), true);
        // A cancelled load does not throw out of this method; the flow goes on and still reaches
        // the close below.
        co_await Runtime::SuppressCancellationThrow(loading);
        auto showing = ads->ShowRewardedVideo();
        watched = co_await showing;
    }
    const ContextPtr context = CurrentContext();
    if (watched) {
        if (context) context->Set(std::string(ReplayRoundKey), true);
        if (offlineLeague) offlineLeague->RestoreWinStreak();
    } else {
        // Without an ad manager watched stays false, so that case also ends here: the key is
        // written as false, the failure is logged and the popup closes.
        if (context) context->Set(std::string(ReplayRoundKey), false);
        if (auto debug = GameSystems::TryGet<IDebug>())
            debug->LogError(VideoFailedText, debugCategory);
        else
            Runtime::PlatformLog::Error(std::string(debugCategory) + ": " + std::string(VideoFailedText));
    }
    // Once this is cleared, IsClosing is what is left to turn away further taps.
    _videoUnderWay = false;
    auto closing = CloseAndWait();
    co_await closing;
}

void WinStreakSaveMePopup::HandleCloseButtonClick() {
    if (!IsClosing()) CloseAndWait().Forget();
}

// Neither this nor the close button writes ReplayRoundKey or restores the streak.
void WinStreakSaveMePopup::HandlePlayAgainButtonClick() {
    if (!IsClosing()) CloseAndWait().Forget();
}

// Wraps the close in a Task, so that the video flow can await it and the button handlers can let
// it run.
Runtime::Task<> WinStreakSaveMePopup::CloseAndWait() {
    auto closing = Close();
    co_await closing;
}

}  // namespace Tarnwick::Spades
