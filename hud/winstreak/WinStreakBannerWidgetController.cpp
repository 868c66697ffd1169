/*
 * Plays the banner's entrance in timed steps. Awake fetches the missing services and folds the
 * banner; SetupWidget folds it again, makes the flame badge under the banner's own object and
 * starts ShowSequence without waiting for it. The two meet in winStreakWidgetRect: SetupWidget
 * fills it and the sequence slides what it finds there, so a missing badge costs only the last
 * steps.
 */
#include "hud/winstreak/WinStreakBannerWidgetController.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "hud/winstreak/WinStreakWidgetController.h"
#include "runtime/core/Awaitables.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

void WinStreakBannerWidgetController::Awake() {
    if (!offlineLeague) GameSystems::TryGet(offlineLeague);
    if (!_assetInstantiator) GameSystems::TryGet(_assetInstantiator);
    if (!_gameAssetDataHolder) GameSystems::TryGet(_gameAssetDataHolder);
    ResetWidget();
}

void WinStreakBannerWidgetController::ResetWidget() {
    // The default reset scale {0, 1, 1} flattens the background to no width, and what is parented
    // under it folds with it.
    if (auto* background = winStreakBackground.Get()) background->SetLocalScale(winStreakResetScale);
    // winStreakText is an Image despite its name: its fill amount goes from 0 here to 1 in
    // ShowSequence.
    if (auto* caption = winStreakText.Get()) caption->SetFillAmount(0);
}

void WinStreakBannerWidgetController::SetupWidget() {
    ResetWidget();
    if (!_assetInstantiator || !_gameAssetDataHolder) {
        Runtime::PlatformLog::Error("WinStreakBannerWidgetController on '" + GetGameObject().Name() +
                                    "': no asset catalogue or instantiator for " + FlameWidgetAssetId);
    } else if (auto reference = _gameAssetDataHolder->GetAssetReferenceByName(
                   GameAsset::GameAssetType::WidgetAssets, FlameWidgetAssetId)) {
        Runtime::GameObject* flame = _assetInstantiator->Instantiate(reference, &GetGameObject()).Get();
        auto* controller = flame ? flame->GetComponentInChildren<WinStreakWidgetController>(true) : nullptr;
        if (controller) {
            winStreakWidgetController = controller;
            // The sequence has to slide the whole badge, so this is the root of the new object;
            // the controller may sit on a child of it.
            winStreakWidgetRect = RectRef(&flame->GetTransform());
            controller->SetupWidget(offlineLeague ? offlineLeague->GetCurrentMultiplier() : 1, winStreakWidgetPreset);
        } else if (flame) {
            Runtime::PlatformLog::Error("WinStreakBannerWidgetController on '" + GetGameObject().Name() + "': " +
                                        FlameWidgetAssetId + " has no WinStreakWidgetController");
        }
    }
    // Runs even when no badge could be made, so the background and the caption still appear.
    ShowSequence().Forget();
}

Runtime::Task<> WinStreakBannerWidgetController::ShowSequence() {
    auto unrollDelay = Runtime::Delay(backgroundResizeDelayMs);
    co_await unrollDelay;
    // The tweens are not awaited; the next delay runs beside them. By default the unroll starts at
    // 1000 ms, the caption at 1400 and the badge at 1600, which lands at 2000.
    if (auto* background = winStreakBackground.Get())
        Runtime::Tweens::Scale(*background, Runtime::Vector3{1, 1, 1}, backgroundResizeDuration);

    auto revealDelay = Runtime::Delay(textRevealDelayMs);
    co_await revealDelay;
    if (auto* caption = winStreakTextRect.Get())
        Runtime::Tweens::LocalMoveX(*caption, CaptionRestX, textRevealDuration);
    if (auto* caption = winStreakText.Get()) Runtime::Tweens::FillAmount(*caption, 1, textRevealDuration);

    auto slideDelay = Runtime::Delay(BadgeSlideDelayMs);
    co_await slideDelay;
    Runtime::RectTransform* badge = winStreakWidgetRect.Get();
    if (!badge) co_return;
    auto slide = Runtime::Tweens::LocalMoveX(*badge, BadgeRestX, textRevealDuration);
    const Runtime::TweenEnd end = co_await slide;
    // A slide that was stopped before its end gets no particles.
    if (end != Runtime::TweenEnd::Completed) co_return;
    if (auto* particles = winStreakTextParticles.Get()) particles->Play();
}

}  // namespace Tarnwick::Spades
