#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Canvas;
class LayoutElement;
}  // namespace Runtime

namespace Tarnwick::Ads {

class AdManager;
class StandInMediationSdk;

// Shows the banner at start (without creating it: the banner strategy decides whether it exists) unless
// the start-up hide condition holds, and reserves the banner's height in the layout either way.
class BannerAdController final : public Runtime::Component {
public:
    // The layout element whose minimum and preferred heights reserve the banner's space.
    void SetLayoutElement(Runtime::LayoutElement* element);
    // Services; the registered AdManager and StandInMediationSdk unless set.
    void Configure(std::shared_ptr<AdManager> adManager, std::shared_ptr<StandInMediationSdk> sdk);
    // Replaces the device's screen density (an editor setting); 0 uses the device's.
    void SetScreenDensityOverride(float density) { _screenDensityOverride = density; }

    // Sets the layout height to the adaptive banner height for the full screen width.
    void AdjustUiHeight();
    // Points of the network's banner height in canvas units of the root canvas.
    float HeightPointsToCanvas(float nativePointsHeight) const;
    Runtime::Canvas* RootCanvas() const;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    Runtime::Task<> ShowBannerWithDelay(int delayFrames);
    void Resolve();

    Runtime::Ref<Runtime::LayoutElement> _layoutElement;
    std::shared_ptr<AdManager> _adManager;
    std::shared_ptr<StandInMediationSdk> _sdk;
    float _screenDensityOverride = 0.0f;
};

}  // namespace Tarnwick::Ads
