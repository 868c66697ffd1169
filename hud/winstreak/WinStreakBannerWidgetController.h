#pragma once

#include <memory>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "hud/results/IWinStreakBannerWidget.h"
#include "meta/IOfflineLeague.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Runtime {
class Image;
class ParticleSystem;
}  // namespace Runtime

namespace Tarnwick::Spades {

class WinStreakWidgetController;

// The results popups' win-streak banner: its background unrolls, its caption is revealed, and a flame
// badge with the league's current multiplier slides out beside it.
class WinStreakBannerWidgetController : public Runtime::Component, public IWinStreakBannerWidget {
public:
    static constexpr const char* FlameWidgetAssetId = "Widget.WinStreakFlameWidget";
    // Where the caption and the badge come to rest, in the banner's local space.
    static constexpr float CaptionRestX = 120;
    static constexpr float BadgeRestX = -350;
    static constexpr int BadgeSlideDelayMs = 200;

    // Template values.
    WinStreakWidgetPresetSO winStreakWidgetPreset;
    RectRef winStreakBackground;
    RectRef winStreakTextRect;
    Runtime::Ref<Runtime::Image> winStreakText;
    Runtime::Ref<Runtime::ParticleSystem> winStreakTextParticles;
    int backgroundResizeDelayMs = 1000;
    float backgroundResizeDuration = 0.4f;
    int textRevealDelayMs = 400;
    float textRevealDuration = 0.4f;
    Runtime::Vector3 winStreakResetScale{0, 1, 1};

    // At run time: the badge this banner made. The services are taken when it wakes, unless set.
    Runtime::Ref<WinStreakWidgetController> winStreakWidgetController;
    RectRef winStreakWidgetRect;
    std::shared_ptr<IOfflineLeague> offlineLeague;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;

    void SetupWidget() override;

protected:
    void Awake() override;

private:
    void ResetWidget();
    Runtime::Task<> ShowSequence();
};

}  // namespace Tarnwick::Spades
