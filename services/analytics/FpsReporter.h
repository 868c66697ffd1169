#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

// Counts every frame of the run into frame-rate buckets and reports the distribution to the game's
// analytics: with the start-up milestones, when the app loses focus and on "PushFpsReport". One
// persistent component of the launch scene. Main thread only.
class FpsReporter : public Runtime::Component {
public:
    static constexpr std::int32_t OverFlowFpsValue = 61;
    static constexpr std::size_t BucketCount = 10;

    static FpsReporter* Instance() { return InstanceSlot().Get(); }

    // The report text, also kept as the text the next "FrameReport" carries in "logReport".
    std::string GetFpsReport();
    // Posted "PushFpsReport", or focus lost (no notification).
    void LogReport(const NotificationPtr& notification);
    void BucketFps(float frameTime);
    // (bound, count) in bucket order.
    const std::array<std::pair<std::int32_t, std::int32_t>, BucketCount>& Distribution() const {
        return _frameDistribution;
    }
    std::string DistributionJson() const;

    // The engine's hooks: before the first scene loads and after it has loaded.
    static void BeforeLaunchSceneLoaded();
    static void AfterLaunchSceneLoaded();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void LateFrame();

    // The reporter is kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "FpsReporter";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<FpsReporter> instance;
    };
    static Runtime::Ref<FpsReporter>& InstanceSlot() { return ProcessState::Of<InstanceState>().instance; }

    std::string _sessionStringBuilder;
    std::int32_t _totalSessionFrames = 0;
    float _lastFrameTime = 0;
    float _frameTime = 0;
    std::array<std::pair<std::int32_t, std::int32_t>, BucketCount> _frameDistribution{
        {{5, 0}, {8, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}, {30, 0}, {45, 0}, {60, 0}, {OverFlowFpsValue, 0}}};
    bool _duplicate = false;
    Runtime::Subscription _lateFrame;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades
