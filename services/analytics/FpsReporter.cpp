/*
 * Times the gap between successive late-frame callbacks, turns it into a rate and counts it in one
 * bucket of a fixed distribution. Awake settles which instance is the reporter, Start sets the
 * time baseline and subscribes, and LateFrame then feeds BucketFps. GetFpsReport and
 * DistributionJson render the same counters, which are not reset by a report, so every report
 * covers the session so far.
 */
#include "services/analytics/FpsReporter.h"

#include <fmt/format.h>
#include <limits>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/TarnwickAnalytics.h"

namespace Tarnwick::Spades {

namespace {
float RealtimeSinceStartup() { return static_cast<float>(Runtime::FrameLoop::Current().GetTime().RealtimeSinceStartup()); }
}  // namespace

void FpsReporter::BeforeLaunchSceneLoaded() {
    OrrenvaleSDK::Services::Analytics::AnalyticsService::LogEvent("BeforeLaunchSceneLoaded", nullptr);
}

void FpsReporter::AfterLaunchSceneLoaded() {
    auto* reporter = Instance();
    auto parameters = MakeContext();
    // Without a reporter the milestone is still logged, only without its "fpsReport" entry.
    if (reporter != nullptr) parameters->Set("fpsReport", reporter->GetFpsReport());
    Analytics::TarnwickAnalytics::LogEvent("AfterLaunchSceneLoaded", parameters);
}

void FpsReporter::Awake() {
    if (auto* existing = InstanceSlot().Get(); existing != nullptr && existing != this) {
        // Keeps Start and OnApplicationFocus from acting on the rejected object, should they still
        // run after this.
        _duplicate = true;
        Runtime::Destroy(GetGameObject());
        return;
    }
    InstanceSlot() = this;
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
    Analytics::TarnwickAnalytics::LogEvent(
        "FirstFrame", MakeContext({{"description", std::string("Reported when the frame-rate reporter, which lives in "
                                                               "the launch scene, is created")}}));
}

Runtime::Task<> FpsReporter::Start() {
    if (_duplicate) return {};
    _sessionStringBuilder.reserve(512);
    NotificationManager::AddObserver("PushFpsReport", std::shared_ptr<const FpsReporter>(_alive, this),
                                     [this](const NotificationPtr& n) { LogReport(n); });
    // The baseline has to be set before the hook runs; otherwise the first frame would be measured
    // from time zero and land in a slow bucket.
    _lastFrameTime = RealtimeSinceStartup();
    // BucketFps reaches the overflow bucket through back(), so this entry has to stay last in the
    // array.
    _frameDistribution.back() = {OverFlowFpsValue, 0};
    // After all other frame work of the frame.
    _lateFrame = Runtime::FrameLoop::Current().Hook(Runtime::FramePhase::AfterUpdates).Subscribe([this] { LateFrame(); });
    return {};
}

void FpsReporter::OnDestroy() {
    NotificationManager::RemoveObserver(std::shared_ptr<const FpsReporter>(_alive, this));
    // The frame callback captured a bare this, so the subscription is given up along with the
    // component.
    _lateFrame = {};
    // A rejected duplicate also comes through here and must leave the first reporter's entry in
    // place.
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

void FpsReporter::OnApplicationFocus(bool focused) {
    if (!focused && !_duplicate) LogReport(nullptr);
}

void FpsReporter::LateFrame() {
    const float now = RealtimeSinceStartup();
    _frameTime = now - _lastFrameTime;
    _lastFrameTime = now;
    ++_totalSessionFrames;
    BucketFps(_frameTime);
}

void FpsReporter::BucketFps(float frameTime) {
    // A gap of zero or less would give no usable rate; infinity sends it to the overflow bucket.
    const float rate = frameTime > 0 ? 1.0f / frameTime : std::numeric_limits<float>::infinity();
    if (rate >= static_cast<float>(OverFlowFpsValue)) {
        ++_frameDistribution.back().second;
        return;
    }
    // The first bound not below the rate wins, so the bounds must ascend. A gap of 0.02 s is 50
    // fps: it passes 45 and is counted under 60. A rate of 60.5 passes 60 and ends in the last
    // bucket, 61.
    for (auto& [bound, count] : _frameDistribution) {
        if (static_cast<float>(bound) >= rate) {
            ++count;
            return;
        }
    }
}

std::string FpsReporter::GetFpsReport() {
    const double elapsed = Runtime::FrameLoop::Current().GetTime().RealtimeSinceStartup();
    _sessionStringBuilder.clear();
    // The average divides by the time since start-up, not since the first counted frame: 600
    // frames at 20 seconds give 30.00.
    _sessionStringBuilder += fmt::format("Total Session Average FPS: {:.2f} for {} frames.\n",
                                         elapsed > 0 ? _totalSessionFrames / elapsed : 0.0, _totalSessionFrames);
    _sessionStringBuilder += "======= Frame Distribution =======\n";
    // The counts are not cumulative: the "<= 30" line holds only frames above 25 and up to 30 fps.
    for (const auto& [bound, count] : _frameDistribution) {
        if (bound == OverFlowFpsValue) _sessionStringBuilder += fmt::format("frames >= {} fps: {}\n", bound, count);
        else _sessionStringBuilder += fmt::format("frames <= {} fps: {}\n", bound, count);
    }
    return _sessionStringBuilder;
}

std::string FpsReporter::DistributionJson() const {
    std::string json = "{";
    for (const auto& [bound, count] : _frameDistribution) {
        // A size above 1 means an entry already follows the brace, so every entry but the first
        // gets a comma, as in {"5":0,"8":2}.
        if (json.size() > 1) json += ',';
        json += fmt::format("\"{}\":{}", bound, count);
    }
    return json + "}";
}

void FpsReporter::LogReport(const NotificationPtr& /*notification*/) {
    auto parameters = MakeContext();
    parameters->Set("frameDistributionDataJSON", DistributionJson());
    // Taken before GetFpsReport below rebuilds the buffer, so this is the text of an earlier
    // report, or empty if there was none, while the JSON above is current.
    parameters->Set("logReport", _sessionStringBuilder);
    auto debug = GameSystems::TryGet<IDebug>();
    if (!debug) return;
    debug->Log(GetFpsReport(), "FpsReporter");
    Analytics::TarnwickAnalytics::LogEvent("FrameReport", parameters);
}

}  // namespace Tarnwick::Spades
