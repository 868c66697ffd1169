/*
 * Checks that a camera handed to the manager is switched off by loading GameScene but not by
 * loading Lobby, and that destroying the camera or the manager leaves later scene loads harmless.
 * The fixture creates both objects in LaunchScene and runs one frame before a test loads anything.
 */
#include <gtest/gtest.h>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Camera.h"
#include "ui/camera/CameraManager.h"

namespace {

using Runtime::GameObject;
using Tarnwick::CameraManager;

class CameraManagerTest : public ::testing::Test {
protected:
    CameraManagerTest() {
        loop.Scenes().RegisterScene("GameScene", [](Runtime::Scene&) {});
        loop.Scenes().RegisterScene("Lobby", [](Runtime::Scene&) {});
        loop.Scenes().CreateScene("LaunchScene");
        camera = &GameObject::Create("LaunchCamera");
        manager = &GameObject::Create("CameraManager").AddComponent<CameraManager>();
        camera->AddComponent<Runtime::Camera>();
        manager->SetLaunchCamera(camera);
        loop.RunFrames(1);
    }

    Runtime::FrameLoop loop;
    GameObject* camera = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, OnlyTheGameSceneSwitchesTheLaunchCameraOff) {
    loop.Scenes().LoadScene("Lobby");
    loop.RunFrames(1);
    EXPECT_TRUE(camera->ActiveSelf());
    loop.Scenes().LoadScene("GameScene");
    loop.RunFrames(1);
    EXPECT_FALSE(camera->ActiveSelf());
}

TEST_F(CameraManagerTest, ADestroyedCameraOrManagerIsLeftAlone) {
    Runtime::Destroy(*camera);
    // The manager still holds the camera it was given, and must report null for it once this frame
    // has passed.
    loop.RunFrames(1);
    loop.Scenes().LoadScene("GameScene");  // no camera to switch off: nothing happens
    EXPECT_EQ(manager->LaunchCamera(), nullptr);

    auto& second = GameObject::Create("SecondCamera");
    manager->SetLaunchCamera(&second);
    Runtime::Destroy(manager->GetGameObject());
    loop.RunFrames(1);
    // GameScene is still loaded from above, so it is unloaded first to make the next call a fresh
    // load. A manager that was still listening would switch the second camera off.
    loop.Scenes().UnloadScene(*loop.Scenes().LoadedScenes().back());
    loop.Scenes().LoadScene("GameScene");
    EXPECT_TRUE(second.ActiveSelf());
}

}  // namespace
