/*
 * Answers a score notification with two things at once: a detached button animation, chosen by the
 * state of the win streak, and an announcement that the listener's task awaits. The poster is
 * therefore held for the announcement and not for the animation. Replacing the button's icon by
 * that of the current league tier is a separate path, which looks the tier's name up in the game
 * data. The league and debug services are fetched in Awake and may be absent, so their uses are
 * guarded.
 */
#include "meta/actionbar/buttons/LeaguesButtonController.h"

#include <chrono>
#include <exception>
#include <string>

#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/assets/UiGamePartViewIds.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "meta/IOfflineLeague.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "meta/actionbar/buttons/ActionBar_LeaguesButton.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Awaitables.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/CanvasGroup.h"
#include "table/IAnnouncementManager.h"
#include "ui/widgets/switches/ActionBarButtonGlowVFX.h"

namespace Tarnwick::Spades {

namespace {

// The cast is explicit because chrono does not implicitly convert a floating-point duration to an
// integral one. Fractions of a nanosecond are cut off: 1.2f becomes 1200000047 ns.
std::chrono::nanoseconds Seconds(float seconds) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

}  // namespace

void LeaguesButtonController::Awake() {
    iDebug = GameSystems::TryGet<IDebug>();
    _offlineLeague = GameSystems::TryGet<IOfflineLeague>();
}

Runtime::Task<> LeaguesButtonController::Start() {
    // The handler captures this, so OnDestroy has to remove the listener.
    NotificationManager::AddAwaitableListener(*this, ScoreAddedNotification,
                                              [this](NotificationPtr notification) { return OnPlayerScored(notification); });
    co_return;
}

void LeaguesButtonController::OnDestroy() { NotificationManager::RemoveAllAwaitableListener(this); }

Runtime::Task<> LeaguesButtonController::OnPlayerScored(NotificationPtr notification) {
    int score = 0;
    // Without a notification or an int under "score" there is nothing to announce, and neither
    // animation starts.
    if (!notification || !notification->TryGet<int>("score", score)) co_return;
    ContextPtr context = MakeContext({{"score", score}});
    // The multiplier has to be above 1: an active streak at exactly 1 still gets the plain points
    // animation, as does a missing league service.
    if (_offlineLeague && _offlineLeague->GetWinSteakActive() && _offlineLeague->GetCurrentMultiplier() > 1)
        StartMultiplierAnimation(MultiplierDelay).Forget();
    else
        StartPointsAnimation(PointsDelay).Forget();
    auto announced = IAnnouncementManager::Instance()->PlayAnnouncement(PointsAnnouncement, 0, -1,
                                                                        AnnouncementStyle::DelayNoSkip, context);
    co_await announced;
}

// Waits, then starts the pulse, the burst and the light circle together. Each scene reference is
// checked separately, so a missing one drops its own part of the show and leaves the rest.
Runtime::Task<> LeaguesButtonController::StartPointsAnimation(float startDelay) {
    auto waited = Runtime::Delay(Seconds(startDelay));
    co_await waited;
    PulsateButton();
    if (Runtime::ParticleSystem* burst = sparkburst.Get()) burst->Play();
    if (Runtime::RectTransform* circle = lightCircle.Get()) Runtime::Tweens::Scale(*circle, 0.7f, 0.4);
    if (Runtime::CanvasGroup* group = lightCircleCanvasGroup.Get()) {
        // The callbacks run after this coroutine has finished, so they hold references by value
        // and look the objects up again, in case the view has gone by then.
        RectRef circle = lightCircle;
        Runtime::Ref<Runtime::CanvasGroup> fading = group;
        // The fade in and the fade out take 0.2 s each, together the 0.4 s in which the circle
        // grows to 0.7. Its scale is then set to zero, so that the next award lets it grow from
        // nothing again.
        Runtime::Tweens::Fade(*group, 1, 0.2).OnComplete([fading, circle] {
            Runtime::CanvasGroup* back = fading.Get();
            if (back == nullptr) return;
            Runtime::Tweens::Fade(*back, 0, 0.2).OnComplete([circle] {
                if (Runtime::RectTransform* light = circle.Get()) light->SetLocalScale({0, 0, 0});
            });
        });
    }
}

// The glow is optional: without the catalogue, the instantiator or the asset reference the button
// still pulses. The effect is created before the pulse starts, so that both begin together.
Runtime::Task<> LeaguesButtonController::StartMultiplierAnimation(float startDelay) {
    auto waited = Runtime::Delay(Seconds(startDelay));
    co_await waited;
    ActionBarButtonGlowVFX* glow = nullptr;
    auto catalogue = GameSystems::TryGet<Tarnwick::GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<Tarnwick::GameAsset::IAssetInstantiator>();
    if (catalogue && instantiator) {
        auto reference = catalogue->GetAssetReferenceByName(Tarnwick::GameAsset::GameAssetType::VfxAssets,
                                                            std::string(Spades::GameAsset::VfxAssetIds::OfflineLeagueGlowVFX));
        if (reference) glow = instantiator->Instantiate<ActionBarButtonGlowVFX>(reference, vfxContainer.Get());
    }
    PulsateButton();
    if (glow != nullptr) glow->StartAnimation();
}

// Two yoyo loops are one trip out and one back: 0.2 s up to 1.2 and 0.2 s down to the starting
// scale, 0.4 s in all.
void LeaguesButtonController::PulsateButton() {
    if (Runtime::RectTransform* button = buttonRectTransform.Get())
        Runtime::Tweens::Scale(*button, PulseScale, PulseDuration)
            .SetEase(Runtime::Ease::InOutBounce)
            .SetLoops(2, Runtime::LoopType::Yoyo);
}

// Each early return leaves the icon as it was: no active league, a tier that cannot be read, no
// display row under the tier's name, display data of another type, or no button icon to change.
void LeaguesButtonController::ChangeCurrentLeagueIcon() {
    if (!_offlineLeague || !_offlineLeague->IsActive()) return;
    OfflineLeagueTier tier;
    // Reading the tier can throw; that is logged when a debug service exists and is not passed on
    // to the caller.
    try {
        tier = _offlineLeague->GetCurrentLeagueTier();
    } catch (const std::exception& e) {
        if (iDebug)
            iDebug->LogWarning(std::string("GetCurrentLeagueTier is returning null, exiting early and not changing the "
                                           "icon. ex: ") +
                                   e.what() + ", stackTrace: ",
                               "OfflineLeague");
        return;
    }
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const EngineDisplayData> row;
    if (!gameData || !gameData->TryGetData<EngineDisplayData>(tier.name, row)) {
        if (iDebug) iDebug->LogError("could not find display data for: " + tier.name);
        return;
    }
    auto display = row->scriptableObject.As<OfflineLeagueTierDisplayData>();
    ActionBar_LeaguesButton* button = leaguesActionButton.Get();
    ActionBarIcon* icon = button != nullptr ? button->leaguesActionBarIcon.Get() : nullptr;
    if (!display || icon == nullptr) return;
    // Both icons are replaced before the two calls below, so neither works with the former tier's
    // pictures. Unlocking fits here because the league was found active at the top.
    icon->lockedStateIcon = display->iconLocked;
    icon->unlockedStateIcon = display->iconSmall;
    icon->SetupActionBarButton();
    icon->UnlockIcon();
}

// Plays the points show with a fixed score of 10, whatever the multiplier. Unlike OnPlayerScored
// it awaits the animation coroutine first, so the announcement follows it instead of running
// alongside.
Runtime::Task<> LeaguesButtonController::DebugAdd10() {
    ContextPtr context = MakeContext({{"score", 10}});
    auto pulse = StartPointsAnimation(PointsDelay);
    co_await pulse;
    auto announced = IAnnouncementManager::Instance()->PlayAnnouncement(PointsAnnouncement, 0, -1,
                                                                        AnnouncementStyle::DelayNoSkip, context);
    co_await announced;
}

}  // namespace Tarnwick::Spades
