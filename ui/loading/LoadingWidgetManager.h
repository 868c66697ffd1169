#pragma once

#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class CanvasGroup;
class GameObject;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The one loading overlay: a full-screen canvas that covers the game with the loading widget while the
// game waits for something the player cannot speed up. Kept across scene loads; a second manager
// destroys itself. Show and Hide return at once and the later call wins: a Show during a hide's fade
// cancels that hide, so the overlay stays up and spinning.
class LoadingWidgetManager : public Runtime::Component {
public:
    static LoadingWidgetManager* Instance() { return InstanceSlot().Get(); }

    // --- Template values ---
    void SetMainCanvasGroup(Runtime::CanvasGroup* group);
    void SetCanvas(Runtime::GameObject* canvas);
    void SetAppearanceDurationSeconds(float seconds) { _appearanceDurationSeconds = seconds; }

    Runtime::CanvasGroup* MainCanvasGroup() const { return _mainCanvasGroup.Get(); }
    Runtime::GameObject* Canvas() const { return _canvas.Get(); }
    float AppearanceDurationSeconds() const { return _appearanceDurationSeconds; }

    // Spinning from now: the canvas on, fading in.
    void Show();
    // Fades out; once the fade completes the canvas goes off and the overlay stops spinning.
    void Hide();
    bool IsSpinning() const { return isSpinning; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void FinishHide();

    // The loading overlay is kept across scene changes: it covers the loads.
    struct InstanceState {
        static constexpr std::string_view Name = "LoadingWidgetManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<LoadingWidgetManager> _instance;
    };
    static Runtime::Ref<LoadingWidgetManager>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }

    Runtime::Ref<Runtime::CanvasGroup> _mainCanvasGroup;
    float _appearanceDurationSeconds = 0.3f;
    Runtime::Ref<Runtime::GameObject> _canvas;
    bool isSpinning = false;
    bool _isDuplicate = false;
    Runtime::Tween _fade;
};

}  // namespace Tarnwick::Spades
