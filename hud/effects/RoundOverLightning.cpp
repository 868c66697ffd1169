/*
 * Offers separate steps that an outside sequence can call: strikes and borders instantiate a
 * widget and set its bolt going, while the score steps run CountText as a detached task. The steps
 * do not wait for one another, so their timing is the caller's business. One order matters: the
 * "PointDoublerUsed" notification must arrive before SetNewTotalScore, because it supplies the
 * number that step counts to. The services are fetched once in Awake, and widgets are skipped with
 * a logged error when either is absent.
 */
#include "hud/effects/RoundOverLightning.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/LightningBolt.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

namespace {

// Whole microseconds: template values are floats, and 0.1f, a hair over a tenth, would otherwise miss
// the frame that ends a tenth of a second later.
std::chrono::nanoseconds Seconds(double seconds) {
    // As a double, 0.1f is about 0.1000000015; rounding turns it into exactly 100000 microseconds.
    return std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
}

}  // namespace

void RoundOverLightning::Awake() {
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
    // The callback captures this component and is registered under it, so OnDestroy must remove it
    // before the object goes away.
    NotificationManager::AddObserver(std::string(PointDoublerUsedNotification), *this,
                                     [this](const NotificationPtr& notification) {
                                         if (!notification || !notification->data) return;
                                         // The value is read into a local first, so a failed read
                                         // or conversion leaves the last good result in place.
                                         std::int32_t result = 0;
                                         try {
                                             if (notification->data->TryGetAs("result", result))
                                                 _boostedScoreResult = result;
                                         } catch (const ConversionError&) {
                                             Runtime::PlatformLog::Error(
                                                 "RoundOverLightning on '" + GetGameObject().Name() +
                                                 "': \"PointDoublerUsed\" holds a \"result\" that is not a number");
                                         }
                                     });
}

void RoundOverLightning::OnDestroy() { NotificationManager::RemoveObserver(this); }

void RoundOverLightning::TriggerLightning() {
    if (auto* player = feedbackPlayer.Get(); player && player->IsInitialized())
        player->Play();
    else
        Runtime::PlatformLog::Error("RoundOverLightning on '" + GetGameObject().Name() +
                                    "': no effect player with steps; the lightning does not play");
    // Posted on both paths, so a listener waiting for it goes on even when no lightning plays.
    // Nothing here waits for the effects to end first.
    NotificationManager::Post(nullptr, std::string(AnimationPostedNotification));
}

void RoundOverLightning::StrikeRoundScore() { Strike(roundScoreObject.Get()); }
void RoundOverLightning::StrikeTotalScore() { Strike(totalScoreObject.Get()); }
void RoundOverLightning::RoundScoreBorder() { Border(roundScorePaths); }
void RoundOverLightning::TotalPointsBorder() { Border(totalPointsPaths); }

// Finds the widget by name in the catalogue and instantiates it under the parent. Null means there
// is nothing to show; callers then leave that effect out and carry on.
Runtime::GameObject* RoundOverLightning::InstantiateWidget(std::string_view assetId, Runtime::GameObject* parent) {
    if (!_assetInstantiator || !_gameAssetDataHolder) {
        Runtime::PlatformLog::Error("RoundOverLightning on '" + GetGameObject().Name() +
                                    "': no asset instantiator or catalogue; '" + std::string(assetId) +
                                    "' is not shown");
        return nullptr;
    }
    auto reference = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, assetId);
    if (!reference) {
        Runtime::PlatformLog::Error("RoundOverLightning on '" + GetGameObject().Name() + "': the widget asset '" +
                                    std::string(assetId) + "' is missing");
        return nullptr;
    }
    // The raw pointer is meant for immediate use. Sparks, which keeps its object across a wait,
    // wraps it in a Ref again.
    return _assetInstantiator->InstantiateLocal(reference, parent).Get();
}

void RoundOverLightning::Strike(Runtime::GameObject* end) {
    Runtime::GameObject* start = lightningStart.Get();
    Runtime::GameObject* bolt = InstantiateWidget(lightningBoltKey, VFXParent.Get());
    if (!bolt) return;
    if (auto* lightning = bolt->GetComponentInChildren<Runtime::LightningBolt>(true)) {
        // A missing start or end is handed on as null rather than cancelling the bolt.
        lightning->SetTargets(start ? &start->GetTransform() : nullptr, end ? &end->GetTransform() : nullptr);
        lightning->Strike();
    }
    // The task gets a Ref instead of the pointer because the struck object may be destroyed during
    // the delay.
    if (end) Sparks(Runtime::Ref<Runtime::GameObject>(end)).Forget();
}

// Sparks appear 0.2 seconds after the strike and are removed 2 seconds later, about 2.2 seconds
// after it. If the struck object is gone after the first wait, none are made.
Runtime::Task<> RoundOverLightning::Sparks(Runtime::Ref<Runtime::GameObject> end) {
    co_await Runtime::Delay(Seconds(SparksDelay));
    Runtime::GameObject* parent = end.Get();
    if (!parent) co_return;
    Runtime::Ref<Runtime::GameObject> sparks(InstantiateWidget(lightningBoltSparksKey, parent));
    co_await Runtime::Delay(Seconds(SparksLifetime));
    // Checked again because the sparks hang under the struck object and may have been destroyed
    // with it.
    if (auto* object = sparks.Get()) Runtime::Destroy(*object);
}

// Turns the path's objects into points and runs a bolt along them in list order. Objects that no
// longer exist are left out, so four entries with one missing give a path of three points.
void RoundOverLightning::Border(const std::vector<Runtime::Ref<Runtime::GameObject>>& path) {
    Runtime::GameObject* border = InstantiateWidget(lightningBoltBorderKey, roundPointsParent.Get());
    if (!border) return;
    auto* lightning = border->GetComponentInChildren<Runtime::LightningBolt>(true);
    if (!lightning) return;
    std::vector<Runtime::Vector2> points;
    const Runtime::RectTransform& space = lightning->GetTransform();
    for (const auto& point : path) {
        if (auto* object = point.Get()) {
            // The world position is converted into the bolt's own space, in which its path is
            // given; the depth is dropped.
            const Runtime::Vector3 local = space.InverseTransformPoint(object->GetTransform().Position());
            points.push_back({local.x, local.y});
        }
    }
    // A path of fewer than two points has nothing to run along.
    if (points.size() >= 2) {
        lightning->SetPath(std::move(points));
        lightning->Strike();
    }
}

void RoundOverLightning::SetNewRoundScore() {
    const TeamData team = IUIHelper::Instance()->playerTeamData();
    // Both ends of the count are read once, at the call; later changes to the team data do not
    // affect a count already running.
    CountText(roundScore, pointsCounterDuration, team.roundScore, team.boostedRoundScore, false).Forget();
}

// The start comes from the team data, but the end is the "result" of the latest "PointDoublerUsed"
// notification, which is 0 until one arrives.
void RoundOverLightning::SetNewTotalScore() {
    const TeamData team = IUIHelper::Instance()->playerTeamData();
    CountText(totalScore, pointsCounterDuration, team.preBoostedFinalScore, _boostedScoreResult, true).Forget();
}

// Interpolates in double, so the difference of two distant values cannot overflow an integer. From
// 100 to 200, 0.25 seconds into 0.5, progress is 0.5 and the value 150; from 0 to 5 at the same
// moment, 2.5 shows as 2.
std::int32_t RoundOverLightning::CountValue(std::int32_t from, std::int32_t to, float elapsed, float duration) {
    // A duration of 0 or less counts as finished, which also keeps it out of the division.
    const double progress = duration > 0 ? std::clamp(static_cast<double>(elapsed) / duration, 0.0, 1.0) : 1.0;
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<std::int32_t>(std::nearbyint(from + progress * (static_cast<double>(to) - from)));
}

std::string RoundOverLightning::CountedText(std::int32_t value, bool suffix) const {
    std::string text = std::to_string(value);
    // With the suffix, a value of 250 and a score target of 500 read "250 / 500".
    if (suffix) text += " / " + std::to_string(IUIHelper::Instance()->currentGameConfigData().scoreTarget);
    return text;
}

Runtime::Task<> RoundOverLightning::CountText(Runtime::Ref<Runtime::Text> text, float duration, std::int32_t from,
                                              std::int32_t to, bool suffix) {
    if (!text) co_return;
    {
        // The growth lasts as long as the count, so the text nears its largest size as the number
        // nears its target.
        Runtime::Tween grow = Runtime::Tweens::FontSize(*text, largeFontSize, duration);
        if (fontTweenerCurve) grow.SetEase(fontTweenerCurve);
    }
    float elapsed = 0;
    // The first pass shows the starting value. The loop may end without showing the target, and
    // does not run at all for a duration of 0, so the exact target is written after it.
    while (elapsed < duration) {
        // Checked after every wait, since the text can be destroyed between frames.
        if (!text) co_return;
        text->SetText(CountedText(CountValue(from, to, elapsed, duration), suffix));
        co_await Runtime::NextFrame();
        // Read after the wait, so it adds the time of the frame that has just begun.
        elapsed += Runtime::Time::Current().DeltaTime();
    }
    if (!text) co_return;
    Runtime::Tween shrink = Runtime::Tweens::FontSize(*text, normalFontSize, FontSizeBackDuration);
    if (fontTweenerCurve) shrink.SetEase(fontTweenerCurve);
    text->SetText(CountedText(to, suffix));
}

}  // namespace Tarnwick::Spades
