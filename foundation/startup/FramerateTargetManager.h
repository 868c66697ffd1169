#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// Sets the frame rate the game asks for: the remote "application.targetFramerate" when it is positive,
// otherwise adaptively, starting at 60 and stepping down to 30 and then 20 when the device keeps
// missing the target. Each drop is permanent for the run: flickering between rates looks worse than a
// steady lower one. Measures the frame time every frame; logs only on failures or when verbose.
class FramerateTargetManager : public Runtime::Component {
public:
    static constexpr std::string_view LogCategory = "FramerateTargetManager";
    static constexpr std::string_view TargetFramerateVariable = "application.targetFramerate";
    static constexpr int DefaultTargetFramerate = 60;

    struct Settings {
        bool verboseDebug = false;
        int warmupCount = 60;       // frames ignored after start and after each failed measurement
        int averageOver = 60;       // frames averaged per measurement
        int failCountTarget = 3;    // failures tolerated before the target is lowered
        int failRecoveryOver = 120; // every this many counted good frames one failure is forgiven
        float tolerance = 0.1f;     // relative margin before a measurement counts as failed
    };

    const Settings& GetSettings() const { return _settings; }
    // As the template authors them; restarts the warm-up.
    void SetSettings(const Settings& settings);

    // Restarts warm-up and averaging.
    void ResetFrameCount();
    // 60 and each 60 / d for d = 2, 3 that divides it evenly: [60, 30, 20].
    static std::vector<int> GetOptimalFrameRates();

    // What Start does once remote configuration is ready: a positive value fixes the rate and removes
    // this component (its object stays); anything else starts the adaptive mode at the first candidate.
    void ApplyTargetSetting(int targetFramerate);
    // One frame: the measurement, then (in the adaptive mode) the judgement. Update passes the frame's
    // unscaled delta, so a slowed or sped-up game clock does not look like a slow device.
    void OnFrame(float deltaTime);

    float MeasuredFrameTime() const { return _measuredFrameTime; }
    int FrameCount() const { return _frameCount; }
    int FailCount() const { return _failCount; }
    bool IsAdaptive() const { return _adaptive; }
    // The adaptive mode's current target; 0 before it started.
    int CurrentTarget() const;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void Update() override;

private:
    void Measure(float deltaTime);
    void Judge();

    Settings _settings;
    float _measuredFrameTime = 0;
    int _frameCount = -60;
    int _failCount = 0;
    bool _adaptive = false;
    std::vector<int> _targets;
    std::size_t _targetIndex = 0;
};

}  // namespace Tarnwick::Spades
