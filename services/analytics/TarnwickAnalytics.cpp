/*
 * Completes analytics events with shared parameters and hands them to the analytics service.
 * LogEvent is the common way through: the launch event, the attribution and the events from the
 * sink all end there. It needs no component, because the game-time source sits in process state
 * and may be unset.
 */
#include "services/analytics/TarnwickAnalytics.h"

#include <cmath>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/ProcessState.h"
#include "foundation/startup/AnalyticsEventSink.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/StandardEventParameters.h"

namespace Tarnwick::Analytics {

namespace {
// The source is installed once at launch.
struct GameTimeState {
    static constexpr std::string_view Name = "TarnwickAnalytics.gameTime";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::function<float()> source;
};

std::function<float()>& GameTimeSource() { return ProcessState::Of<GameTimeState>().source; }
}  // namespace

void TarnwickAnalytics::LogEvent(std::string_view eventName, ContextPtr parameters) {
    // A null dictionary becomes an empty one here, since the injection writes through a reference.
    if (!parameters) parameters = MakeContext();
    InjectTarnwickUniversalParameters(*parameters);
    OrrenvaleSDK::Services::Analytics::AnalyticsService::LogEvent(eventName, parameters);
}

void TarnwickAnalytics::InjectTarnwickUniversalParameters(Context& parameters) {
    // Applied first, so the values set below win over standard parameters of the same name.
    OrrenvaleSDK::Services::Analytics::StandardEventParameters::Apply(parameters);
    // Without registered statistics the key is not touched, so a "userLevel" already in the
    // dictionary stays.
    if (auto statistics = GameSystems::TryGet<IStatistics>())
        parameters.Set("userLevel", static_cast<std::int64_t>(statistics->Get("level")));
    // An empty source reads as 0. The rounding below gives whole seconds, with halves going away
    // from zero: 12.4 becomes 12 and 12.5 becomes 13.
    const float gameTime = GameTimeSource() ? GameTimeSource()() : 0.0f;
    parameters.Set("gameTime", std::round(gameTime));
    auto* loop = Runtime::FrameLoop::TryCurrent();
    parameters.Set("realtimeSinceStartup",
                   loop ? static_cast<float>(loop->GetTime().RealtimeSinceStartup())
                        : 0.0f);
}

void TarnwickAnalytics::Initialize() {
    if (InstanceSlot()) {
        Runtime::PlatformLog::Error(
            "Multiple Tarnwick.Analytics.TarnwickAnalytics objects detected. Skipping dup initialization");
        return;
    }
    auto& object = Runtime::GameObject::Create("TarnwickAnalytics");
    object.AddComponent<TarnwickAnalytics>();
}

// Fills the slot that Initialize and IsInitialized test. The launch event passes null and so
// carries only the universal parameters.
void TarnwickAnalytics::Awake() {
    InstanceSlot() = this;
    Runtime::DontDestroyOnLoad(GetGameObject());
    LogEvent("AppLaunch", nullptr);
}

void TarnwickAnalytics::SetAttributionSource(std::string_view source, float cost) {
    LogEvent("Attribution", Parameters("Source", std::string(source), "Cost", cost));
}

// Defined here rather than in the Parameters template, so the header needs no logging include.
void TarnwickAnalytics::LogParametersError() {
    Runtime::PlatformLog::Error("AnalyticsManager Error: Parameters requires an even number of arguments!");
}

void TarnwickAnalytics::SetGameTimeSource(std::function<float()> source) { GameTimeSource() = std::move(source); }

void TarnwickAnalytics::ConnectEventSink() {
    // The lambda captures nothing and calls a static method, so the sink does not depend on the
    // component.
    AnalyticsEventSink::SetSink([](std::string_view eventName, ContextPtr parameters) {
        LogEvent(eventName, std::move(parameters));
    });
}


}  // namespace Tarnwick::Analytics
