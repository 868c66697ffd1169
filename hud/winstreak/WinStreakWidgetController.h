#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "meta/IOfflineLeague.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "table/bidding/IWinStreakFlameWidget.h"
#include "ui/markers/RectRef.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Runtime {
class Button;
class ParticleSystem;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The flame badge that reads "x" and the league's win-streak multiplier. Each placement sets it up with
// its own preset: how big it is and which of its effects (glow, burst, pulsing text, particles) it plays.
// While it lives it follows the league's streak: a change rewrites the multiplier, effects are not replayed.
class WinStreakWidgetController : public Runtime::Component, public IWinStreakFlameWidget {
public:
    static constexpr const char* InfoPopupId = "Popup.WinStreakInfoPopup";
    static constexpr const char* StreakUpdatedNotification = "OfflineLeagueWinStreakUpdated";
    static constexpr float BurstScale = 1.3f;
    static constexpr double BurstDuration = 0.2;

    // Template values.
    RectRef widgetContainer;
    RectRef widgetTextContainer;
    Runtime::Ref<Runtime::Text> widgetText;
    RectRef burstContainer;
    Runtime::Ref<Runtime::GameObject> backgroundGlowContainer;
    Runtime::Ref<Runtime::ParticleSystem> sparkburst;
    Runtime::Ref<Runtime::Button> widgetButton;
    // Taken from the services when it wakes unless set; without one a streak change leaves the text alone.
    std::shared_ptr<IOfflineLeague> offlineLeague;

    // At run time: the preset of the last set-up and the scale the container grows to.
    WinStreakWidgetPresetSO widgetPreset;
    Runtime::Vector3 targetScale{1, 1, 1};

    void SetupWidget(std::int32_t multiplierAmount, const WinStreakWidgetPresetSO& preset) override;
    void SetMultiplierAmount(std::int32_t amount);
    void SetWidgetSize(const WinStreakWidgetPresetSO& preset);
    // (h, h, 1): h makes the container as high as its parent, or as the given height.
    Runtime::Vector3 GetScaleToFitParent() const;
    Runtime::Vector3 GetScaleToFitHeight(float targetHeight) const;
    void ResetVerticalScale();

    // The effects; each waits its preset delay first and ends quietly when cancelled meanwhile.
    Runtime::Task<> StartAnimations(Runtime::CancellationToken cancellationToken = {});
    Runtime::Task<> PlayParticles(Runtime::CancellationToken cancellationToken = {});
    Runtime::Task<> PlayBurst(Runtime::CancellationToken cancellationToken = {});
    Runtime::Task<> PulsateText(Runtime::CancellationToken cancellationToken = {});

    void OpenWinStreakInfoPopup();

    Runtime::RectTransform* BurstContainer() const { return burstContainer.Get(); }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    static void SetShown(Runtime::GameObject* object, bool shown);
    // False when the wait was cancelled (or the badge went meanwhile).
    Runtime::Task<bool> WaitMilliseconds(std::int32_t milliseconds, Runtime::CancellationToken cancellationToken);

    Runtime::Subscription _buttonClicked;
    Runtime::Tween _scaleIn;
};

}  // namespace Tarnwick::Spades
