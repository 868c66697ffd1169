#include "ui/camera/CameraManager.h"

#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick {

void CameraManager::Awake() {
    auto& scenes = Runtime::SceneManager::Current();
    if (!GetTransform().Parent()) scenes.DontDestroyOnLoad(GetGameObject());
    // Bound to this component, so a load after it is gone never calls back into it.
    scenes.SceneLoaded().Subscribe(*this, [this](Runtime::Scene& scene) {
        if (scene.Name() != GameSceneName) return;
        if (Runtime::GameObject* camera = _launchCamera.Get()) camera->SetActive(false);
    });
}

}  // namespace Tarnwick
