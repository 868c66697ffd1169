/*
 * Runs a flame badge that shows a multiplier such as "x3". SetupWidget applies a preset in one
 * pass: it hides the container, switches the parts on or off, works out a scale, shows the badge
 * at that scale and may start the effects. The scale passes through targetScale, which also serves
 * as the fallback when no fit can be computed. The effects are coroutines that read the stored
 * preset, wait out their delays and then play. Between setups, streak notifications change only
 * the number.
 */
#include "hud/winstreak/WinStreakWidgetController.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

void WinStreakWidgetController::Awake() {
    if (!offlineLeague) GameSystems::TryGet(offlineLeague);
}

// The observer is registered with this object as its owner, which is how OnDestroy removes it. A
// notification carries no amount here: the multiplier is read afresh from the league, and without
// a league the text stays as it was.
Runtime::Task<> WinStreakWidgetController::Start() {
    NotificationManager::AddObserver(StreakUpdatedNotification, *this, [this](const NotificationPtr&) {
        if (offlineLeague) SetMultiplierAmount(offlineLeague->GetCurrentMultiplier());
    });
    return {};
}

// Both the click handler and the observer capture this object, so neither may outlive it.
void WinStreakWidgetController::OnDestroy() {
    _buttonClicked = Runtime::Subscription();
    NotificationManager::RemoveObserver(this);
}

void WinStreakWidgetController::SetupWidget(std::int32_t multiplierAmount, const WinStreakWidgetPresetSO& preset) {
    // A placement set up again (the bid screen keeps its badge) starts its scale-in afresh.
    _scaleIn.Kill();
    // Zero scale hides the badge until SetWidgetSize runs, and is also the value an animated
    // scale-in grows from.
    if (auto* container = widgetContainer.Get()) container->SetLocalScale({0, 0, 0});
    widgetPreset = preset;

    SetShown(burstContainer ? &burstContainer->GetGameObject() : nullptr, preset.enableBurst);
    SetShown(backgroundGlowContainer.Get(), preset.showBackgroundGlow);
    SetShown(sparkburst ? &sparkburst->GetGameObject() : nullptr, preset.enableParticles);

    SetMultiplierAmount(multiplierAmount);

    // StretchAnchors fits the parent's height and FixedSize the preset's. None computes nothing,
    // so targetScale keeps its earlier value, including one left by a previous setup.
    switch (preset.resizeParentMode) {
        case WinStreakWidgetResizeMode::StretchAnchors: targetScale = GetScaleToFitParent(); break;
        case WinStreakWidgetResizeMode::FixedSize: targetScale = GetScaleToFitHeight(preset.fixedHeight); break;
        case WinStreakWidgetResizeMode::None: break;
    }
    // This has to follow the switch, since it reads targetScale.
    SetWidgetSize(preset);

    // Dropping the old subscription first keeps a repeated setup from opening the popup twice per
    // click, and leaves the button without a handler when the new preset disables it.
    _buttonClicked = Runtime::Subscription();
    if (preset.enableButton)
        if (auto* button = widgetButton.Get())
            _buttonClicked = button->OnClick().Subscribe([this] { OpenWinStreakInfoPopup(); });

    // The animations read widgetPreset rather than the parameter, so the preset must already be
    // stored by now.
    if (preset.startAnimationsOnSetup) StartAnimations().Forget();
}

void WinStreakWidgetController::SetMultiplierAmount(std::int32_t amount) {
    if (auto* text = widgetText.Get()) text->SetText("x" + std::to_string(amount));
}

void WinStreakWidgetController::SetWidgetSize(const WinStreakWidgetPresetSO& preset) {
    Runtime::RectTransform* container = widgetContainer.Get();
    if (!container) return;
    // The y factor is applied to all three axes, so the badge keeps its proportions.
    const float scale = targetScale.y;
    if (preset.animateScaleIn)
        _scaleIn = Runtime::Tweens::Scale(*container, scale, preset.scaleInDuration).SetEase(preset.scaleInEase);
    else
        container->SetLocalScale({scale, scale, scale});
}

Runtime::Vector3 WinStreakWidgetController::GetScaleToFitParent() const {
    Runtime::RectTransform* container = widgetContainer.Get();
    Runtime::RectTransform* parent = container ? container->Parent() : nullptr;
    if (!parent) return targetScale;
    return GetScaleToFitHeight(parent->GetRect().height);
}

Runtime::Vector3 WinStreakWidgetController::GetScaleToFitHeight(float targetHeight) const {
    Runtime::RectTransform* container = widgetContainer.Get();
    if (!container) return targetScale;
    const float height = container->GetRect().height;
    if (height <= 0) {
        // A badge of no height cannot be fitted: it keeps the scale it has rather than become infinite.
        Runtime::PlatformLog::Error("WinStreakWidgetController on '" + GetGameObject().Name() +
                                    "': the widget container has no height, its scale is left as it is");
        return targetScale;
    }
    // Only height decides the fit: a container 100 high in a target of 130 gets 1.3 on both x and
    // y, and its width may exceed the parent's.
    const float h = targetHeight / height;
    return {h, h, 1};
}

// Refits to the parent's present height whatever resize mode the preset names, writing to the
// container without changing targetScale.
void WinStreakWidgetController::ResetVerticalScale() {
    if (auto* container = widgetContainer.Get()) container->SetLocalScale(GetScaleToFitParent());
}

void WinStreakWidgetController::SetShown(Runtime::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The result tells the caller whether to go on: true once the delay has passed, false if it was
// cancelled.
Runtime::Task<bool> WinStreakWidgetController::WaitMilliseconds(std::int32_t milliseconds,
                                                                Runtime::CancellationToken cancellationToken) {
    // No delay goes on at once, in the same frame.
    if (milliseconds >= 1) {
        auto wait = Runtime::Delay(static_cast<int>(milliseconds), Runtime::DelayType::Scaled, cancellationToken);
        auto quietWait = Runtime::SuppressCancellationThrow(wait);
        // Cancellation arrives here as a true result instead of an exception, so the callers need
        // no handler.
        const bool cancelled = co_await quietWait;
        if (cancelled) co_return false;
    }
    // This also covers a zero or negative delay, where the token has not been looked at yet.
    co_return !cancellationToken.IsCancellationRequested();
}

Runtime::Task<> WinStreakWidgetController::StartAnimations(Runtime::CancellationToken cancellationToken) {
    auto wait = WaitMilliseconds(widgetPreset.animationsOnSetupDelayMs, cancellationToken);
    const bool waited = co_await wait;
    if (!waited) co_return;
    // None of the three is awaited, so they run side by side and their own delays count from this
    // point. With a setup delay of 200 ms and a burst delay of 300 ms, the burst starts after
    // about 500 ms.
    PlayParticles().Forget();
    PlayBurst().Forget();
    PulsateText().Forget();
}

Runtime::Task<> WinStreakWidgetController::PlayParticles(Runtime::CancellationToken cancellationToken) {
    if (!widgetPreset.enableParticles) co_return;
    auto wait = WaitMilliseconds(widgetPreset.particlesPlayDelayMs, cancellationToken);
    const bool waited = co_await wait;
    if (!waited) co_return;
    // The reference is read after the wait, so the effect is skipped if nothing is there by then.
    if (auto* particles = sparkburst.Get()) particles->Play();
}

Runtime::Task<> WinStreakWidgetController::PlayBurst(Runtime::CancellationToken cancellationToken) {
    if (!widgetPreset.enableBurst) co_return;
    auto wait = WaitMilliseconds(widgetPreset.burstPlayDelayMs, cancellationToken);
    const bool waited = co_await wait;
    if (!waited) co_return;
    Runtime::RectTransform* burst = burstContainer.Get();
    if (!burst) co_return;
    // Scaling to zero before activating keeps the burst from showing at its old size, and lets a
    // replay grow from nothing again.
    burst->SetLocalScale({0, 0, 0});
    burst->GetGameObject().SetActive(true);
    Runtime::Tweens::Scale(*burst, BurstScale, BurstDuration);
}

Runtime::Task<> WinStreakWidgetController::PulsateText(Runtime::CancellationToken cancellationToken) {
    if (!widgetPreset.enableTextPulse) co_return;
    auto wait = WaitMilliseconds(widgetPreset.pulsePlayDelayMs, cancellationToken);
    const bool waited = co_await wait;
    if (!waited) co_return;
    Runtime::RectTransform* text = widgetTextContainer.Get();
    if (!text) co_return;
    // Yoyo reverses direction on every loop: 2 loops grow the text and bring it back, while 3
    // leave it at pulsateScale.
    Runtime::Tweens::Scale(*text, widgetPreset.pulsateScale, widgetPreset.pulsateDuration)
        .SetLoops(widgetPreset.pulsateLoopsAmount, Runtime::LoopType::Yoyo);
}

// The manager is looked up at each click, so the badge can be set up before one is registered.
void WinStreakWidgetController::OpenWinStreakInfoPopup() {
    PopupManager* manager = PopupManager::Resolve();
    if (!manager) {
        Runtime::PlatformLog::Error("WinStreakWidgetController on '" + GetGameObject().Name() +
                                    "': no PopupManager is registered, " + InfoPopupId + " cannot be shown");
        return;
    }
    manager->ShowPopup(PopupType::PriorityPopup, InfoPopupId, nullptr, {}, 1.0f).Forget();
}

}  // namespace Tarnwick::Spades
