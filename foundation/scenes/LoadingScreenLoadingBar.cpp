/*
 * Drives a bar value that is computed in one place and drawn in another: ProgressAnimation writes
 * _barProgress once a frame, and Update copies it to the slider and the percentage text. Start
 * registers for the loading notification and the scene-loaded event before it launches the first
 * animation. OnLoadingCompleted then cancels that one and launches a second from the value
 * reached.
 */
#include "foundation/scenes/LoadingScreenLoadingBar.h"

#include <algorithm>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Dovrekant {

std::string LoadingScreenLoadingBar::PercentText(float progress) {
    // In single precision, as the bar holds it: 0.21f × 100 rounds to exactly 21.
    const float percent = progress * 100.0f;
    return std::to_string(static_cast<int>(percent)) + "%";
}

Runtime::Task<> LoadingScreenLoadingBar::Start() {
    // The bus keeps the observation until it exists.
    NotificationManager::AddObserver(std::string(LoadingCompletedNotification), this,
                                     [this](const NotificationPtr&) { OnLoadingCompleted(); });
    Runtime::SceneManager::Current().SceneLoaded().Subscribe(*this, [this](Runtime::Scene&) {
        if (_sceneLoadedSeen) return;
        _sceneLoadedSeen = true;
        if (auto* slider = _loadingBarSlider.Get()) slider->GetGameObject().SetActive(false);
    });
    if (auto* slider = _loadingBarSlider.Get()) slider->SetValueWithoutNotify(_startValue);
    ProgressAnimation(_ctSource.Token()).Forget();
    return {};
}

Runtime::Task<> LoadingScreenLoadingBar::ProgressAnimation(Runtime::CancellationToken token) {
    float elapsed = 0;
    while (elapsed < _initialLerpDuration && !token.IsCancellationRequested()) {
        // Halfway, at 1.5 of 3 seconds, this gives 0.21 + 0.59 × 0.5 = 0.505, shown as "50%". A
        // duration of 0 skips the loop and goes straight to the end value.
        _barProgress = _startValue + (_endValue - _startValue) * std::clamp(elapsed / _initialLerpDuration, 0.0f, 1.0f);
        elapsed += Runtime::Time::Current().DeltaTime();
        co_await Runtime::NextFrame();
    }
    // Cancelled: the animation that replaced this one owns the bar.
    if (token.IsCancellationRequested()) co_return;
    _barProgress = _endValue;
}

void LoadingScreenLoadingBar::OnLoadingCompleted() {
    // The running animation reads the same fields that are overwritten below, so it is cancelled
    // first; otherwise two loops would both write _barProgress.
    _ctSource.Cancel();
    _startValue = _barProgress;
    _initialLerpDuration = _secondLerpDuration;
    _endValue = CompletedValue;
    ProgressAnimation({}).Forget();
}

void LoadingScreenLoadingBar::Update() {
    if (auto* slider = _loadingBarSlider.Get()) slider->SetValueWithoutNotify(_barProgress);
    if (auto* text = _loadingText.Get()) text->SetText(PercentText(_barProgress));
}

void LoadingScreenLoadingBar::OnDisable() { NotificationManager::RemoveObserver(this); }

void LoadingScreenLoadingBar::OnDestroy() { _ctSource.Cancel(); }

}  // namespace Tarnwick::Dovrekant
