#pragma once

#include <vector>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class CanvasGroup;
class GameObject;
}  // namespace Runtime

namespace Tarnwick::SceneManagement {

// The loading screen of the launch scene: the objects that make it up and the canvas group that fades
// it in and out. Put it on an object that stays active; the screen's objects are switched on and off.
class LoadingScreenObject : public Runtime::Component {
public:
    static constexpr float DefaultDuration = 0.2f;

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetLoadingScreenObjects(const std::vector<Runtime::GameObject*>& objects);
    void SetCanvasGroup(Runtime::CanvasGroup* group);

    // Show: activate the screen's objects and fade in. Hide: fade out, then deactivate them. A request
    // replaces a fade still under way. Nothing happens without screen objects.
    void SetActiveLoading(bool active);
    // The last request (false at first).
    bool IsShowing() const { return _showing; }

protected:
    void OnDestroy() override;

private:
    Runtime::Task<> Hide(Runtime::CancellationToken token);
    void SetObjectsActive(bool active);

    float _duration = DefaultDuration;
    std::vector<Runtime::Ref<Runtime::GameObject>> _loadingScreenObjects;
    Runtime::Ref<Runtime::CanvasGroup> _canvasGroup;
    Runtime::CancellationTokenSource _fade;
    bool _showing = false;
};

}  // namespace Tarnwick::SceneManagement
