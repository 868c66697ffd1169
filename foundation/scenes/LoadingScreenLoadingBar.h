#pragma once

#include <string>
#include <string_view>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Slider;
class Text;
}  // namespace Runtime

namespace Tarnwick::Dovrekant {

// The loading screen's progress bar. Start-up gives no real progress figure, so the bar moves on its
// own timing (from 21% to 80% over three seconds of game time) and, when "LoadingCompleted" arrives,
// goes on from wherever it stands to 98% in one second. It hides itself when the game scene has loaded.
class LoadingScreenLoadingBar : public Runtime::Component {
public:
    static constexpr std::string_view LoadingCompletedNotification = "LoadingCompleted";
    static constexpr float CompletedValue = 0.98f;

    void SetLoadingText(Runtime::Text* text) { _loadingText = text; }
    void SetLoadingBarSlider(Runtime::Slider* slider) { _loadingBarSlider = slider; }
    float InitialLerpDuration() const { return _initialLerpDuration; }
    void SetInitialLerpDuration(float seconds) { _initialLerpDuration = seconds; }
    float StartValue() const { return _startValue; }
    void SetStartValue(float value) { _startValue = value; }
    float EndValue() const { return _endValue; }
    void SetEndValue(float value) { _endValue = value; }
    float SecondLerpDuration() const { return _secondLerpDuration; }
    void SetSecondLerpDuration(float seconds) { _secondLerpDuration = seconds; }

    float BarProgress() const { return _barProgress; }
    // The integer part of the percentage: 0.999 shows "99%".
    static std::string PercentText(float progress);

    void OnLoadingCompleted();

protected:
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Runtime::Task<> ProgressAnimation(Runtime::CancellationToken token);

    Runtime::Ref<Runtime::Text> _loadingText;
    Runtime::Ref<Runtime::Slider> _loadingBarSlider;
    float _initialLerpDuration = 3;
    float _startValue = 0.21f;
    float _endValue = 0.8f;
    float _barProgress = 0;
    float _secondLerpDuration = 1;
    Runtime::CancellationTokenSource _ctSource;
    bool _sceneLoadedSeen = false;
};

}  // namespace Tarnwick::Dovrekant
