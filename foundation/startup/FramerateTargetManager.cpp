/*
 * Picks the application's frame rate target and, in adaptive mode, lowers it while measured frame
 * times keep falling short. Start waits for remote configuration and passes its value to
 * ApplyTargetSetting, which either fixes the rate and destroys the component or fills the
 * candidate list. Meanwhile Update feeds OnFrame, where Measure keeps a running average and Judge
 * compares it with the current candidate. Both work from _frameCount, which stays at or below zero
 * during warm-up and starts over after a failed judgement.
 */
#include "foundation/startup/FramerateTargetManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/platform/ApplicationFrameRate.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

// The debug service is looked up on each call, so a line logged while none is registered still
// reaches the platform log.
void LogLine(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(text, FramerateTargetManager::LogCategory);
    else
        Runtime::PlatformLog::Info(text);
}

void LogWarningLine(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogWarning(text, FramerateTargetManager::LogCategory);
    else
        Runtime::PlatformLog::Warning(text);
}

}  // namespace

void FramerateTargetManager::SetSettings(const Settings& settings) {
    _settings = settings;
    ResetFrameCount();
}

// With a warm-up of 60 the count reaches 0 on the 60th frame, and the 61st is the first sample.
// The old average needs no clearing because that first sample overwrites it.
void FramerateTargetManager::ResetFrameCount() { _frameCount = -_settings.warmupCount; }

std::vector<int> FramerateTargetManager::GetOptimalFrameRates() {
    constexpr int highest = 60;
    std::vector<int> rates{highest};
    for (int divisor = 2; divisor <= 3; ++divisor)
        if (highest % divisor == 0) rates.push_back(highest / divisor);
    LogLine(fmt::format("Optimal Frame rates: {}", fmt::join(rates, ", ")));
    return rates;
}

int FramerateTargetManager::CurrentTarget() const {
    return _adaptive && _targetIndex < _targets.size() ? _targets[_targetIndex] : 0;
}

void FramerateTargetManager::Awake() { ResetFrameCount(); }

Runtime::Task<> FramerateTargetManager::Start() {
    // Filled by the predicate through its reference. It lives in the coroutine frame, so the
    // capture stays valid across the wait.
    std::shared_ptr<RemoteConfigService> remoteConfig;
    // Measurement runs meanwhile; if remote configuration never becomes ready the platform's rate stays.
    auto ready = Runtime::WaitUntil([&remoteConfig] {
        return GameSystems::TryGet<RemoteConfigService>(remoteConfig) && remoteConfig->IsReady();
    });
    co_await ready;
    ApplyTargetSetting(
        remoteConfig->GetVariable<int>(std::string(TargetFramerateVariable), DefaultTargetFramerate));
}

void FramerateTargetManager::ApplyTargetSetting(int targetFramerate) {
    if (targetFramerate > 0) {
        ApplicationFrameRate::SetTarget(targetFramerate);
        Runtime::Destroy(*this);
        return;
    }
    _targets = GetOptimalFrameRates();
    _targetIndex = 0;
    // Set after the list is filled, because Judge indexes _targets without checking it.
    _adaptive = true;
    ApplicationFrameRate::SetTarget(_targets[0]);
}

void FramerateTargetManager::Update() { OnFrame(Runtime::FrameLoop::Current().GetTime().UnscaledDeltaTime()); }

void FramerateTargetManager::OnFrame(float deltaTime) {
    Measure(deltaTime);
    if (_adaptive) Judge();
}

void FramerateTargetManager::Measure(float deltaTime) {
    ++_frameCount;
    if (_frameCount <= 0) return;
    // The divisor grows until it reaches averageOver: with 60, the 10th sample weighs 1/10, and
    // from the 60th on each new one weighs 1/60.
    const int samples = std::min(_frameCount, std::max(1, _settings.averageOver));
    if (samples == 1) {
        _measuredFrameTime = deltaTime;
        return;
    }
    if (deltaTime > 3 * _measuredFrameTime) {
        // A spike (a hitch while loading, a notification shade): neither counted nor averaged.
        --_frameCount;
        return;
    }
    // For example, an average of 16 ms over three samples and a new frame of 20 ms give (20 + 16 *
    // 3) / 4 = 17 ms.
    _measuredFrameTime = (deltaTime + _measuredFrameTime * static_cast<float>(samples - 1)) / static_cast<float>(samples);
    const int logEvery = _settings.averageOver / 2;
    // The logEvery test comes before the modulo, which would divide by zero when averageOver is
    // below 2.
    if (_settings.verboseDebug && logEvery >= 1 && _frameCount % logEvery == 0)
        LogLine(fmt::format("Current average frame time over {} samples: {} ms. FPS: {}", _settings.averageOver,
                            _measuredFrameTime * 1000, 1 / _measuredFrameTime));
}

void FramerateTargetManager::Judge() {
    if (_frameCount < _settings.averageOver) return;
    const int target = _targets[_targetIndex];
    const float fps = 1 / _measuredFrameTime;
    const bool isLast = _targetIndex + 1 >= _targets.size();
    // With a target of 60 and a tolerance of 0.1, a measurement fails below about 54.5 fps. The
    // last candidate cannot fail, which also keeps the increment of _targetIndex below in range.
    if (fps * (1 + _settings.tolerance) < static_cast<float>(target) && !isLast) {
        ++_failCount;
        LogWarningLine(fmt::format("Measured FPS is too low: {} over {}/{} frames. Incrementing failCount: {}", fps,
                                   _frameCount, _settings.averageOver, _failCount));
        ResetFrameCount();
        // The comparison is strict: with failCountTarget at 3, the fourth outstanding failure
        // lowers the target.
        if (_failCount > _settings.failCountTarget) {
            _failCount = 0;
            ++_targetIndex;
            LogWarningLine(fmt::format("Switching target from: {} to {}", target, _targets[_targetIndex]));
            ApplicationFrameRate::SetTarget(_targets[_targetIndex]);
        }
        return;
    }
    // Good frames do not reset the count, so it can climb past averageOver to a multiple of
    // failRecoveryOver. Zero or less turns recovery off and keeps the modulo from dividing by
    // zero.
    if (_settings.failRecoveryOver > 0 && _frameCount % _settings.failRecoveryOver == 0 && _failCount > 0) {
        --_failCount;
        LogWarningLine(fmt::format("FPS seems to be stable, decrementing failCount: {}", _failCount));
    }
}

}  // namespace Tarnwick::Spades
