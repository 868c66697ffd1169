/*
 * Runs the count as a detached task: UpdateTotalScore enlarges the points text and starts Count,
 * which pauses, then moves the total step by step, calls ShowIncrement for each step and finally
 * posts the finished notification. ShowIncrement is decoration only; when something it needs is
 * missing it returns and the count continues. Text references are fetched anew after each wait,
 * because the popup's objects may vanish meanwhile. Each call posts its own notification, so two
 * teams produce two.
 */
#include "hud/effects/ScoreTicker.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

namespace {

// Whole microseconds: template values are floats, and 0.1f, a hair over a tenth, would otherwise miss
// the frame that ends a tenth of a second later.
std::chrono::nanoseconds Seconds(double seconds) {
    return std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
}

}  // namespace

void ScoreTicker::Awake() {
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetData = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

std::string ScoreTicker::TotalText(std::int32_t score, std::int32_t maxScore) {
    return std::to_string(score) + " / " + std::to_string(maxScore);
}

void ScoreTicker::UpdateTotalScore(std::int32_t oldScore, std::int32_t points, std::int32_t maxScore) {
    // The large size is set at once and held through the start delay; Count then shrinks it back.
    if (auto* text = pointsText.Get()) text->SetFontSize(largeFontSize);
    Count(oldScore, points, maxScore).Forget();
}

Runtime::Task<> ScoreTicker::Count(std::int32_t oldScore, std::int32_t points, std::int32_t maxScore) {
    co_await Runtime::Delay(Seconds(StartDelay));
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.scoreTicker, false);
    // Points may be negative, in which case the loop below counts downwards.
    const std::int32_t newScore = oldScore + points;
    std::int32_t current = oldScore;
    if (auto* text = pointsText.Get()) {
        auto curve = std::make_shared<Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));
        // fontResizeDelay is used as the length of the shrinking, not as a wait before it.
        Runtime::Tweens::FontSize(*text, normalFontSize, fontResizeDelay).SetEase(curve);
    }
    // An increment of 0 would never arrive; its size is what counts, whatever its sign.
    const std::int32_t increment = std::max(1, std::abs(incrementAmount));
    // From 120 with 25 points and an increment of 10, the total shows 130, 140 and 145. With 0
    // points the loop is skipped and only the notification follows.
    while (current != newScore) {
        // The last step is cut to what remains, so the total lands exactly on the new score and
        // the loop can end.
        const std::int32_t step = std::min(std::abs(newScore - current), increment);
        current = newScore > oldScore ? std::min(current + step, newScore) : std::max(current - step, newScore);
        ShowIncrement(step);
        if (auto* total = totalScoreText.Get()) total->SetText(TotalText(current, maxScore));
        // The wait follows the last step too, so the notification comes one interval after the
        // final value appears.
        co_await Runtime::Delay(Seconds(updateInterval));
    }
    NotificationManager::Post(nullptr, std::string(CountFinishedNotification));
}

void ScoreTicker::ShowIncrement(std::int32_t step) {
    Runtime::Text* points = pointsText.Get();
    Runtime::Text* total = totalScoreText.Get();
    if (!points || !total || !_assetInstantiator || !_gameAssetData) return;
    auto reference = _gameAssetData->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets,
                                                             IncrementTemplateId);
    if (!reference) {
        Runtime::PlatformLog::Error("ScoreTicker on '" + GetGameObject().Name() + "': the UI part '" +
                                    std::string(IncrementTemplateId) + "' is missing; the count goes on without it");
        return;
    }
    const Runtime::Vector3 from = points->GetTransform().Position();
    auto instance = _assetInstantiator->Instantiate(reference, from, Runtime::Quaternion::Identity(),
                                                    tickerContainer.Get());
    if (!instance) return;
    Runtime::GameObject& popup = *instance;
    // The step is a size without a sign, so a falling total shows the same digits as a rising one.
    if (auto* text = popup.GetComponentInChildren<Runtime::Text>(true)) text->SetText(std::to_string(step));
    auto* group = popup.GetComponent<Runtime::CanvasGroup>();
    if (group) group->SetAlpha(1);

    // Only x is taken from the total; y and z stay those of the start, so the popup flies level.
    const Runtime::Vector3 target{total->GetTransform().Position().x + totalScorePositionOffsetX, from.y, from.z};
    Runtime::Sequence flight = Runtime::Tweens::MakeSequence();
    flight.Append(Runtime::Tweens::Move(popup.GetTransform(), target, moveDuration).SetEase(Runtime::Ease::OutCubic));
    // The fade starts together with the move, after its own delay. With the default values it ends
    // at 0.1 + 0.3 = 0.4 seconds, before the move ends at 0.5, so the popup is already invisible
    // when it is destroyed.
    if (group) flight.Join(Runtime::Tweens::Fade(*group, 0, fadeOutDuration).SetDelay(fadeOutStartDelay));
    // The callback holds a Ref, as the popup may be destroyed before its flight completes.
    Runtime::Ref<Runtime::GameObject> flown(popup);
    flight.SetTarget(popup).OnComplete([flown] {
        if (auto* object = flown.Get()) Runtime::Destroy(*object);
    });
}

}  // namespace Tarnwick::Spades
