/*
 * Opens the display data sample scene on various providers and compares its rows with the data
 * behind them. A provider is read on a worker thread, so the fixture keeps running frames until
 * the scene reports that it has finished. The shipped data is checked against a second,
 * independent load, and small JSON files written by the tests cover empty, repeated and unreadable
 * input. The row widget is also tested alone, with and without an icon.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devtools/samples/display/GenericDisplayDataSampleScene.h"
#include "rules/data/GameData.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "tests/ui/UiServicesWorld.h"

namespace {

using namespace Tarnwick;
using namespace Tarnwick::Spades;

struct DisplayDataScene : ::testing::Test {
    UiTest::UiServicesWorld world;

    // The scene built as its scene loader would, its provider read from `resourcePath`; runs frames
    // until its background start has ended (the provider is read on a worker).
    GenericDisplayDataSampleScene& Open(const std::string& resourcePath = {}) {
        GenericDisplayDataSampleScene::BuildScene(*world.scene);
        auto* scene = FindScene();
        // Set before any frame runs, because the scene's start reads the path.
        if (!resourcePath.empty()) scene->resourcePath = resourcePath;
        // Measured in real time, since the worker does not follow game time. A start that hangs
        // ends in an exception instead of blocking the test run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!scene->Finished()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the scene did not finish within 60 s");
            world.loop.RunFrame();
            // A short sleep leaves the worker some processor time instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        world.loop.RunFrames(2);
        return *scene;
    }
    // Looks at root objects only and returns the first match, so a test that opens a second scene
    // must remove the first.
    GenericDisplayDataSampleScene* FindScene() {
        for (auto* object : world.scene->RootGameObjects())
            if (auto* found = object->GetComponent<GenericDisplayDataSampleScene>()) return found;
        return nullptr;
    }
    static std::vector<std::string> Names(const GenericDisplayDataSampleScene& scene) {
        std::vector<std::string> names;
        for (const auto& row : scene.Rows()) names.push_back(row->displayName->GetText());
        return names;
    }
};

TEST_F(DisplayDataScene, ShowsOneRowPerShippedDisplayAssetInGameDataOrder) {
    // Must be in place before Open, because the provider is looked up under this root.
    GameDataTestSupport::ScopedStreamingRoot shipped{SPADES_RESOURCES_DIR};
    auto& scene = Open();
    EXPECT_FALSE(scene.displayableTemplate->GetGameObject().ActiveSelf()) << "the template is hidden";

    // The same provider in a game data of the test's own.
    auto provider = GameDataTestSupport::RunToEnd(world.loop, GenericDisplayDataProvider::LoadFromResource());
    // Loading the same provider into separate game data gives the expected rows and their order
    // without asking the scene.
    GameData gameData(std::make_shared<TestSupport::RecordingDebug>());
    GameDataTestSupport::RunToEnd(world.loop, gameData.Load({provider}));
    const auto rows = gameData.GetAllOfType<EngineDisplayData>();
    // Without this, two empty lists would match and the loop below would check nothing.
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(scene.Rows().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto data = rows[i]->scriptableObject.As<GenericDisplayData>();
        GenericDisplayable& row = *scene.Rows()[i];
        EXPECT_EQ(row.displayName->GetText(), data->displayName);
        EXPECT_EQ(row.description->GetText(), data->description);
        // An asset without a picture hides the icon object instead of showing an empty image.
        EXPECT_EQ(row.icon->GetGameObject().ActiveSelf(), data->icon != nullptr) << data->name;
        if (data->icon) {
            EXPECT_NE(row.icon->GetSprite(), nullptr);
        }
        EXPECT_TRUE(row.GetGameObject().ActiveSelf());
    }
    world.loop.RunFrames(2);
    // Writes a picture for viewing when the variable names a folder; the test's result does not
    // depend on it.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/display_data_scene.png");
}

TEST_F(DisplayDataScene, AnEmptyProviderShowsNothingAndALaterAssetOfANameReplacesTheRow) {
    world.WriteFile("Samples/Empty.json", R"({"name": "Empty", "displayData": []})");
    auto& empty = Open("Samples/Empty");
    EXPECT_TRUE(empty.Rows().empty());
    EXPECT_FALSE(empty.displayableTemplate->GetGameObject().ActiveSelf());
    Runtime::Destroy(empty.GetGameObject());
    // Destruction needs a frame to take effect; otherwise the next Open could find the old scene
    // first.
    world.loop.RunFrames(1);

    world.WriteFile("Samples/Twice.json", R"({"name": "Twice", "displayData": [
        {"name": "a", "displayName": "First A", "description": "one", "icon": ""},
        {"name": "b", "displayName": "B", "description": "two", "icon": ""},
        {"name": "a", "displayName": "Second A", "description": "three", "icon": ""}]})");
    auto& twice = Open("Samples/Twice");
    // Rows are keyed by "name", not by the shown text: the third entry shares "a" with the first,
    // so it takes over row 0 and three entries give two rows.
    EXPECT_EQ(Names(twice), (std::vector<std::string>{"Second A", "B"}));
    EXPECT_EQ(twice.Rows()[0]->description->GetText(), "three");
}

TEST_F(DisplayDataScene, AProviderThatCannotBeReadShowsNoRows) {
    // No such resource was written. The scene must still report that it has finished, or Open
    // would throw at its deadline, and the failure shows up as a logged error.
    auto& scene = Open("Samples/Nowhere");
    EXPECT_TRUE(scene.Rows().empty());
    EXPECT_FALSE(world.Errors().empty());
}

TEST(GenericDisplayableRow, SetsOnlyTheLinesTheRowHas) {
    UiTest::UiServicesWorld world;
    auto& withIcon = GenericDisplayable::Build(Runtime::GameObject::Create("WithIcon"));
    // Passing false builds the row without an icon, so its icon reference stays empty and Set has
    // to skip the sprite.
    auto& plain = GenericDisplayable::Build(Runtime::GameObject::Create("Plain"), false);
    auto sprite = Runtime::Sprite::Create("dot", Runtime::Texture::Create("dot", 4, 4));
    const GenericDisplayData data{"x", "Name", "Description", sprite};
    withIcon.Set(data);
    plain.Set(data);
    EXPECT_EQ(withIcon.icon->GetSprite(), sprite);
    EXPECT_TRUE(withIcon.icon->GetGameObject().ActiveSelf());
    EXPECT_EQ(plain.icon.Get(), nullptr);
    EXPECT_EQ(plain.displayName->GetText(), "Name");
    EXPECT_EQ(plain.description->GetText(), "Description");
    // Reuses a row that already shows a sprite, so this checks that a null picture hides the icon
    // and does not leave the old one visible.
    withIcon.Set("Other", "Line", nullptr);
    EXPECT_FALSE(withIcon.icon->GetGameObject().ActiveSelf()) << "no picture clears the icon";
    EXPECT_EQ(withIcon.displayName->GetText(), "Other");
}

}  // namespace
