// The display-data sample opened from the running game, as the console's scene selector opens it, and
// left again by its "Back to the game" button.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "devtools/SampleSceneNames.h"
#include "devtools/samples/display/GenericDisplayDataSampleScene.h"
#include "foundation/core/GameSystems.h"
#include "foundation/scenes/SceneManagementService.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "tests/app/launch/LaunchWorld.h"

namespace {

using namespace AppTests;
using Tarnwick::GameSystems;
using Tarnwick::Spades::GenericDisplayDataSampleScene;
namespace Names = Tarnwick::Spades::SampleSceneNames;

// Returns whether the condition came true within the limit, and leaves it to the caller to assert
// on that. With the default 3000 frames of 50 ms, a wait covers at most 150 seconds of stepped
// time.
bool StepUntil(LaunchWorld& world, const std::function<bool()>& done, int limit = 3000) {
    for (int frame = 0; frame < limit; ++frame) {
        // Asked before the step, so a condition that already holds costs no frame.
        if (done()) return true;
        world.Step(std::chrono::milliseconds(50));
    }
    // The last step has not been checked yet: a condition it made true still counts.
    return done();
}

// Null as long as the scene is not loaded or none of its roots holds the component, so it can be
// polled while the scene change is under way.
GenericDisplayDataSampleScene* FindSample(LaunchWorld& world) {
    if (Runtime::Scene* scene = world.loop.Scenes().FindScene(Names::DisplayData))
        for (Runtime::GameObject* root : scene->RootGameObjects())
            if (auto* found = root->GetComponentInChildren<GenericDisplayDataSampleScene>(true)) return found;
    return nullptr;
}

TEST(DisplayDataSample, OpensFromTheRunningGameShowsTheShippedRowsAndGoesBackToTheGame) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);

    auto scenes = GameSystems::Get<Tarnwick::SceneManagement::SceneManagementService>();
    const int index = world.loop.Scenes().BuildIndexOf(Names::DisplayData);
    ASSERT_GE(index, 2);
    // The load is not awaited here; the frames stepped below carry the wait.
    scenes->LoadScene(index).Forget();
    ASSERT_TRUE(StepUntil(world, [&] {
        auto* sample = FindSample(world);
        return sample && sample->Finished();
    }));
    // The loading screen of the scene change fades out first.
    for (int frame = 0; frame < 40; ++frame) world.Step(std::chrono::milliseconds(50));
    GenericDisplayDataSampleScene& sample = *FindSample(world);
    // Fatal, because front() on an empty list would be undefined.
    ASSERT_GT(sample.Rows().size(), 10u);
    EXPECT_EQ(sample.Rows().front()->displayName->GetText(), "Warning");
    EXPECT_FALSE(sample.displayableTemplate->GetGameObject().ActiveSelf());
    // Without the variable no picture is written, and the checks stay the same.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(),
                                      std::string(out) + "/display_data_after_launch.png");

    // Back: the launch runs again into the game scene.
    Runtime::Button* back = nullptr;
    // A root without the bar or the button is passed over, so a missing button leaves the pointer
    // null for the assertion below.
    for (Runtime::GameObject* root : world.loop.Scenes().FindScene(Names::DisplayData)->RootGameObjects())
        if (auto* bar = root->FindChild("TitleBar"))
            if (auto* button = bar->FindChild("ButtonBack")) back = button->GetComponent<Runtime::Button>();
    ASSERT_NE(back, nullptr);
    back->Click();
    // The sample scene must be gone as well as the game scene and its controller present. The
    // limit of 20000 frames gives 1000 seconds of stepped time, and a failure prints each
    // condition separately.
    ASSERT_TRUE(StepUntil(world, [&] {
        auto* controller = Tarnwick::Spades::GameController::instance();
        return world.loop.Scenes().FindScene(Names::DisplayData) == nullptr && world.GameScene() && controller;
    }, 20000)) << "sample scene left: " << (world.loop.Scenes().FindScene(Names::DisplayData) == nullptr)
                << ", game scene: " << (world.GameScene() != nullptr)
                << ", controller: " << (Tarnwick::Spades::GameController::instance() != nullptr)
                << (world.errors.empty() ? std::string() : ", first error: " + world.errors.front());
}

}  // namespace
