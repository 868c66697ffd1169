/*
 * Shows the round's points at the player's avatar and sends them to the leagues button. Awake
 * makes the group transparent and places the points text, then Start reads the base points and the
 * multiplier and picks one of two paths. NormalAnimation starts chained tweens and returns at
 * once. MultiplierAnimation is a coroutine that waits for CreateFlame, replaces the points with
 * the multiplied text and finally destroys the object. It looks its transforms up again after
 * waits, because they may be gone by then.
 */
#include "hud/announcements/LeaguePointsAnnouncement.h"

#include <string>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "table/bidding/IWinStreakFlameWidget.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

namespace {

PositionMarkers::Marker LeagueButtonMarker() {
    auto* markers = PositionMarkers::Instance();
    return markers ? markers->leagueButtonMarker : nullptr;
}

}  // namespace

void LeaguePointsAnnouncement::Awake() {
    if (!offlineLeague) GameSystems::TryGet(offlineLeague);
    if (auto* group = canvasGroup.Get()) group->SetAlpha(0);
    if (auto* points = pointsText.Get()) {
        // Zero scale is the starting point of the pop-in, which both paths later tween to 1.
        points->SetLocalScale({0, 0, 0});
        auto* markers = PositionMarkers::Instance();
        if (markers && markers->playerAvatarMarker) {
            const Runtime::Vector3 at = markers->playerAvatarMarker->MarkerPosition();
            points->SetLocalPosition({at.x, at.y, 0});
        }
    }
}

Runtime::Task<> LeaguePointsAnnouncement::Start() {
    // With no league service the defaults are 10 points and a multiplier of 1, so the plain path
    // shows "+10".
    const std::int32_t basePoints = offlineLeague ? offlineLeague->GetBaseRoundOverPoints() : 10;
    if (auto* box = pointsTextBox.Get()) box->SetText("+" + std::to_string(basePoints));
    const std::int32_t multiplier = offlineLeague ? offlineLeague->GetUsedMultiplier() : 1;
    // An active streak with a multiplier of 1 would leave the points unchanged, so it takes the
    // plain path. The coroutine is not awaited, so Start completes while it is still running.
    if (offlineLeague && offlineLeague->GetWinSteakActive() && multiplier > 1)
        MultiplierAnimation(multiplier, basePoints).Forget();
    else
        NormalAnimation();
    return {};
}

void LeaguePointsAnnouncement::NormalAnimation() {
    if (auto* group = canvasGroup.Get()) Runtime::Tweens::Fade(*group, 1, 0.2);
    Runtime::RectTransform* points = pointsText.Get();
    if (!points) return;
    Runtime::Tweens::LocalMoveY(*points, points->LocalPosition().y + 150, 0.3).SetDelay(0.1);
    // The callbacks capture copies of the handles instead of this, so they do not depend on the
    // component still existing when they run.
    RectRef handle = pointsText;
    Runtime::Ref<RepositionObject> repositioner = objectRepositioner;
    // Counted from the start, the pop-in ends at 0.1 + 0.3 = 0.4 seconds. The flight begins 0.3
    // later, at 0.7, and the shrink runs from 1.0 to 1.2, so the text is already on its way when
    // it starts to vanish.
    Runtime::Tweens::Scale(*points, 1.0f, 0.3)
        .SetDelay(0.1)
        .SetEase(Runtime::Ease::OutBack)
        .OnComplete([handle, repositioner] {
            Runtime::RectTransform* risen = handle.Get();
            if (!risen) return;
            Runtime::Tweens::Scale(*risen, 0.0f, 0.2).SetDelay(0.6);
            auto fly = Runtime::Tweens::MakeSequence();
            fly.SetTarget(risen->GetGameObject());
            fly.AppendInterval(0.3).AppendCallback([repositioner] {
                if (repositioner) repositioner->RepositionFromMarkerToMarker(nullptr, LeagueButtonMarker());
            });
        });
}

// Leaves winStreakWidgetController as it was when a service, the container, the asset reference or
// the created object is missing. The caller reads that field afterwards to decide whether there is
// a flame to grow.
Runtime::Task<> LeaguePointsAnnouncement::CreateFlame(std::int32_t multiplier) {
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    auto catalogue = GameSystems::TryGet<GameAsset::IGameAssetData>();
    Runtime::RectTransform* container = multiplierContainer.Get();
    if (!instantiator || !catalogue || !container) co_return;
    auto reference = catalogue->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, FlameWidgetAssetId);
    if (!reference) co_return;
    auto creating = instantiator->InstantiateAsync(std::move(reference), &container->GetGameObject());
    Runtime::Ref<Runtime::GameObject> flame = co_await creating;
    if (!flame) co_return;
    winStreakWidgetController = flame;
    for (Runtime::Component* component : flame->Components())
        if (auto* widget = dynamic_cast<IWinStreakFlameWidget*>(component))
            widget->SetupWidget(multiplier, winStreakWidgetPreset);
}

Runtime::Task<> LeaguePointsAnnouncement::MultiplierAnimation(std::int32_t multiplier, std::int32_t basePoints) {
    Runtime::RectTransform* points = pointsText.Get();
    Runtime::RectTransform* container = multiplierContainer.Get();
    if (!points || !container) co_return;
    // The multiplied points outlast the template's own sequence: they end the announcement themselves
    // (the manager ends the play when the object goes).
    if (auto* player = GetComponent<Runtime::EffectSequence>()) player->Stop();
    container->SetLocalPosition(points->LocalPosition() + Runtime::Vector3(200, 180, 0));
    if (auto* group = canvasGroup.Get()) Runtime::Tweens::Fade(*group, 1, 0.2);
    Runtime::Tweens::LocalMoveY(*points, points->LocalPosition().y + 150, 0.3).SetDelay(0.1);
    Runtime::Tweens::Scale(*points, 1.0f, 0.3).SetDelay(0.1).SetEase(Runtime::Ease::OutBack);

    auto flameDelay = Runtime::Delay(200);
    co_await flameDelay;
    // Loading takes as long as it takes, so the steps after it are timed from the end of the load
    // and not from the start of the announcement.
    auto creating = CreateFlame(multiplier);
    co_await creating;
    points = pointsText.Get();
    container = multiplierContainer.Get();
    if (!points || !container) co_return;
    Runtime::GameObject* flame = winStreakWidgetController.Get();
    const Runtime::Vector3 risen = points->LocalPosition();
    Runtime::Tweens::LocalMove(*container, {0, risen.y + 350, risen.z}, 0.3).SetDelay(0.3);
    if (flame) {
        auto grow = Runtime::Tweens::Scale(flame->GetTransform(), 2.8f, 0.3).SetDelay(0.3);
        co_await grow;
    } else {
        // Matches the flame's 0.3 delay plus 0.3 growth, so the following steps keep their timing
        // when there is no flame.
        auto grow = Runtime::Delay(600);
        co_await grow;
    }

    points = pointsText.Get();
    container = multiplierContainer.Get();
    if (!points || !container) co_return;
    // The flame collapses into the points. Counted from here, the container travels and the flame
    // shrinks from 0.3 to 0.7 seconds, the plain points shrink from 0.6 to 0.8, and the multiplied
    // text pops in at the same spot from 0.7 to 1.0.
    const Runtime::Vector3 at = points->LocalPosition();
    Runtime::Tweens::LocalMove(*container, at, 0.4).SetDelay(0.3);
    if (Runtime::GameObject* shrinking = winStreakWidgetController.Get())
        Runtime::Tweens::Scale(shrinking->GetTransform(), 0.0f, 0.4).SetDelay(0.3);
    if (auto* spheres = sphereParticlesContainer.Get()) spheres->SetLocalPosition(at);
    if (auto* embers = emberParticlesContainer.Get()) embers->SetLocalPosition(at);
    Runtime::Tweens::Scale(*points, 0.0f, 0.2).SetDelay(0.6);
    Runtime::RectTransform* multiplied = multiplierText.Get();
    if (auto* box = multiplierTextBox.Get()) {
        // Base points of 10 with a multiplier of 3 show "+30".
        box->SetText("+" + std::to_string(multiplier * basePoints));
        box->SetVertexGradient(std::nullopt);
    }
    if (!multiplied) co_return;
    multiplied->SetLocalPosition(at);
    // From here on the multiplied text is what flies, so the repositioner is given it as its
    // target in place of the plain points.
    if (objectRepositioner) objectRepositioner->SetTarget(multiplied);
    // Created before the 500 ms wait so that both run side by side: the particles start at 0.5
    // seconds, ahead of the pop-in at 0.7, and awaiting popIn afterwards covers just the time it
    // has left.
    auto popIn = Runtime::Tweens::Scale(*multiplied, 1.0f, 0.3).SetDelay(0.7).SetEase(Runtime::Ease::OutBack);
    auto sparkle = Runtime::Delay(500);
    co_await sparkle;
    if (auto* spheres = sphereParticles.Get()) spheres->Play();
    if (auto* embers = emberParticles.Get()) embers->Play();
    co_await popIn;
    if (!(multiplied = multiplierText.Get())) co_return;

    auto hold = Runtime::Delay(300);
    co_await hold;
    if (!(multiplied = multiplierText.Get())) co_return;
    if (objectRepositioner) objectRepositioner->RepositionFromTransformToMarker(multiplied, LeagueButtonMarker());
    // The shrink starts 0.3 seconds into the flight and ends at 0.5. The object is destroyed after
    // that, so the text is already at zero scale when it goes.
    auto vanish = Runtime::Tweens::Scale(*multiplied, 0.0f, 0.2).SetDelay(0.3);
    co_await vanish;
    Runtime::Destroy(GetGameObject());
}

}  // namespace Tarnwick::Spades
