/*
 * Runs the revival as coroutines that Awake starts and nobody waits for. Revive creates and sets
 * up the flame, then starts two light pulses and the flight to the leagues button, which run side
 * by side. They share the component's references to the ring and the flame, and look them up again
 * after their waits because the objects may have gone meanwhile.
 */
#include "hud/announcements/WinStreakReviveAnimation.h"

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "table/bidding/IWinStreakFlameWidget.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

void WinStreakReviveAnimation::Awake() {
    // A league that is already set is kept. If the lookup finds none either, the flame is set up
    // with a multiplier of 1.
    if (!offlineLeague) GameSystems::TryGet(offlineLeague);
    Revive().Forget();
}

Runtime::Task<> WinStreakReviveAnimation::Revive() {
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    auto catalogue = GameSystems::TryGet<GameAsset::IGameAssetData>();
    Runtime::RectTransform* container = widgetContainer.Get();
    // A missing service or container skips only the creation: the rings still pulse, and a flame
    // already held in winStreakWidgetController still flies.
    if (instantiator && catalogue && container) {
        auto reference =
            catalogue->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, FlameWidgetAssetId);
        if (reference) {
            auto creating = instantiator->InstantiateAsync(std::move(reference), &container->GetGameObject());
            Runtime::Ref<Runtime::GameObject> flame = co_await creating;
            if (flame) {
                winStreakWidgetController = flame;
                const std::int32_t multiplier = offlineLeague ? offlineLeague->GetCurrentMultiplier() : 1;
                for (Runtime::Component* component : flame->Components())
                    if (auto* widget = dynamic_cast<IWinStreakFlameWidget*>(component))
                        widget->SetupWidget(multiplier, winStreakWidgetPreset);
            }
        }
    }
    // The first pulse starts at 0.4 s and lasts 0.4 s, so it ends about when the second starts at
    // 0.8 s. Both drive the same ring, so a longer pulse or a shorter gap would make them overlap.
    PulseLightRing(400).Forget();
    PulseLightRing(800).Forget();
    if (Runtime::GameObject* flame = winStreakWidgetController.Get()) {
        winStreakFlameWidgetRectTransform = RectRef(&flame->GetTransform());
        MoveToLeaguesButton().Forget();
    }
    // Both pulses are still in their opening delay here, so this sets the dark, unscaled state
    // they start from.
    if (auto* group = lightRingCanvasGroup.Get()) group->SetAlpha(0);
    if (auto* ring = lightRing.Get()) ring->SetLocalScale({1, 1, 1});
}

Runtime::Task<> WinStreakReviveAnimation::PulseLightRing(int afterMilliseconds) {
    auto wait = Runtime::Delay(afterMilliseconds);
    co_await wait;
    Runtime::CanvasGroup* group = lightRingCanvasGroup.Get();
    Runtime::RectTransform* ring = lightRing.Get();
    if (!group || !ring) co_return;
    Runtime::Tweens::Fade(*group, 1, 0.2);
    Runtime::Tweens::Scale(*ring, 2.5f, 0.4);
    // The delay holds the fade-out back until the 0.2 s fade-in is over, and it ends at 0.4 s
    // together with the scaling.
    auto fadeOut = Runtime::Tweens::Fade(*group, 0, 0.2).SetDelay(0.2);
    co_await fadeOut;
    if (auto* faded = lightRingCanvasGroup.Get()) faded->SetAlpha(0);
    // Back to scale 1, so that the next pulse grows from there and not from 2.5.
    if (auto* settled = lightRing.Get()) settled->SetLocalScale({1, 1, 1});
}

Runtime::Task<> WinStreakReviveAnimation::MoveToLeaguesButton() {
    Runtime::RectTransform* widget = winStreakFlameWidgetRectTransform.Get();
    if (!widget) co_return;
    if (objectRepositioner) objectRepositioner->SetTarget(widget);
    auto shine = Runtime::Delay(1200);
    co_await shine;
    // A widget destroyed during a wait ends the flight here; the same check follows each later
    // wait.
    if (!(widget = winStreakFlameWidgetRectTransform.Get())) co_return;
    if (Runtime::GameObject* burst = widget->GetGameObject().FindInChildren(BurstContainerName)) {
        if (auto* group = burst->GetComponent<Runtime::CanvasGroup>()) Runtime::Tweens::Fade(*group, 0, 0.4);
        Runtime::Tweens::Scale(burst->GetTransform(), 0.0f, 0.4);
    }
    auto settle = Runtime::Delay(500);
    co_await settle;
    if (!(widget = winStreakFlameWidgetRectTransform.Get())) co_return;
    // Counted from the start of this method, the burst fades from 1.2 s, the flame shrinks from
    // 1.7 s to 2.1 s, and the flight sets off at 1.9 s, halfway through the shrinking.
    Runtime::Tweens::Scale(*widget, 0.0f, 0.4).SetEase(Runtime::Ease::InBack, 4.2f);
    if (auto* group = widgetCanvasGroup.Get()) Runtime::Tweens::Fade(*group, 0, 0.2).SetDelay(0.2);
    auto leave = Runtime::Delay(200);
    co_await leave;
    if (!(widget = winStreakFlameWidgetRectTransform.Get())) co_return;
    auto* markers = PositionMarkers::Instance();
    if (objectRepositioner && markers)
        objectRepositioner->RepositionFromTransformToMarker(widget, markers->leagueButtonMarker);
}

}  // namespace Tarnwick::Spades
