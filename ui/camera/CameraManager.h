#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick {

// Once the game scene has loaded over the launch scene, only the game scene's camera should render:
// this switches the launch camera off then. Kept across scene loads.
class CameraManager : public Runtime::Component {
public:
    static constexpr const char* GameSceneName = "GameScene";

    Runtime::GameObject* LaunchCamera() const { return _launchCamera.Get(); }
    void SetLaunchCamera(Runtime::GameObject* camera) { _launchCamera = Runtime::Ref<Runtime::GameObject>(camera); }

protected:
    void Awake() override;

private:
    Runtime::Ref<Runtime::GameObject> _launchCamera;
};

}  // namespace Tarnwick
