/*
 * At start, asks the ad manager to show the banner after a one-frame wait unless the start-up
 * condition hides it, and then sizes a layout element to the banner's height. That height goes
 * from points to pixels by the screen density, and from pixels to canvas units by the ratio of
 * canvas height to screen height. Services given through Configure win; one that is null is looked
 * up again at each use, so a late registration is still picked up. Without the SDK or a canvas the
 * sizing uses fallback values, while a missing layout element ends it with a logged error.
 */
#include "services/ads/BannerAdController.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/LayoutElement.h"
#include "services/ads/AdManager.h"
#include "services/ads/BannerStartCondition.h"
#include "services/ads/StandInMediationSdk.h"

namespace Tarnwick::Ads {

namespace {

void Log(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>()) debug->Log(text);
}

}  // namespace

void BannerAdController::SetLayoutElement(Runtime::LayoutElement* element) { _layoutElement = Runtime::Ref(element); }

void BannerAdController::Configure(std::shared_ptr<AdManager> adManager, std::shared_ptr<StandInMediationSdk> sdk) {
    _adManager = std::move(adManager);
    _sdk = std::move(sdk);
}

void BannerAdController::Awake() {
    if (!_layoutElement) _layoutElement = Runtime::Ref(GetGameObject().GetComponent<Runtime::LayoutElement>());
}

void BannerAdController::Resolve() {
    if (!_adManager) _adManager = GameSystems::TryGet<AdManager>();
    if (!_sdk) _sdk = GameSystems::TryGet<StandInMediationSdk>();
}

Runtime::Task<> BannerAdController::Start() {
    ShowBannerWithDelay(1).Forget();
    return {};
}

Runtime::Task<> BannerAdController::ShowBannerWithDelay(int delayFrames) {
    Resolve();
    // The condition is read before the wait, so a change during the delay has no effect. When it
    // holds, the height is set at once, without waiting a frame.
    if (!BannerStartCondition::CanHideBannerOnStart()) {
        auto delay = Runtime::DelayFrames(delayFrames);
        co_await delay;
        Log("Showing Banner Ad");
        if (_adManager) _adManager->ShowBanner(false);
        else Runtime::PlatformLog::Error("BannerAdController on '" + GetGameObject().Name() + "': no AdManager");
    }
    AdjustUiHeight();
}

Runtime::Canvas* BannerAdController::RootCanvas() const {
    auto* canvas = GetGameObject().GetComponentInParent<Runtime::Canvas>(true);
    while (canvas) {
        // Each further search starts at the parent of the canvas just found, so every step moves
        // up and the loop ends at the outermost canvas. The result is null when no canvas encloses
        // the object.
        auto* parent = canvas->GetGameObject().Parent();
        auto* above = parent ? parent->GetComponentInParent<Runtime::Canvas>(true) : nullptr;
        if (!above) break;
        canvas = above;
    }
    return canvas;
}

float BannerAdController::HeightPointsToCanvas(float nativePointsHeight) const {
    const float density = _screenDensityOverride > 0.0f ? _screenDensityOverride : (_sdk ? _sdk->GetScreenDensity() : 1.0f);
    const float pixels = nativePointsHeight * density;
    const auto* canvas = RootCanvas();
    const float canvasHeight = canvas ? canvas->GetTransform().GetRect().height : static_cast<float>(Runtime::Screen::Height());
    const int screenHeight = Runtime::Screen::Height();
    // For example, 50 points at density 3 are 150 pixels; on a screen 1500 pixels high with a
    // canvas 1000 units high that gives 100 units. Without a canvas the two heights are equal and
    // the result is the pixel count. A screen height of 0 gives 0 instead of a division by zero.
    const float height = screenHeight > 0 ? pixels / static_cast<float>(screenHeight) * canvasHeight : 0.0f;
    Log("banner height native points: " + std::to_string(nativePointsHeight) + ", pixels: " + std::to_string(pixels) +
        ", canvas: " + std::to_string(height));
    return height;
}

void BannerAdController::AdjustUiHeight() {
    Resolve();
    if (!_layoutElement) {
        Runtime::PlatformLog::Error("BannerAdController on '" + GetGameObject().Name() + "': no layout element to size");
        return;
    }
    const float points = _sdk ? _sdk->GetAdaptiveBannerHeight() : StandInMediationSdk::DefaultAdaptiveBannerHeightPoints;
    const float height = HeightPointsToCanvas(points);
    _layoutElement->SetMinHeight(height);
    _layoutElement->SetPreferredHeight(height);
}

}  // namespace Tarnwick::Ads
