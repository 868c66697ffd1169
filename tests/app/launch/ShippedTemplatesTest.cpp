#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/assets/GameAssetDataHolder.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/io/DataFolders.h"
#include "runtime/scene/TemplateRegistry.h"
#include "tests/foundation/assets/AssetTestSupport.h"
#include "app/launch/LaunchScenes.h"

namespace {

using Tarnwick::GameAsset::GameAssetDataHolder;

// Every catalogue entry that names a template must find its builder among those the game registers at
// start, or the game would fail the first time it shows that popup or widget.
TEST(ShippedTemplates, EveryShippedTemplateEntryHasABuilder) {
    AssetTests::AssetFixture fixture;
    Runtime::DataFolders::SetCurrent(
        Runtime::DataFolders(fixture.root / "p", SPADES_RESOURCES_DIR, fixture.root / "t"));
    Tarnwick::SceneManagement::Loading::LaunchScenes::RegisterTemplates(fixture.system->Templates());
    auto catalogue = GameAssetDataHolder::LoadFromResources("GameAssets", *fixture.system);
    ASSERT_TRUE(fixture.Errors().empty()) << fixture.Errors().front();

    std::vector<std::string> templates;
    for (const auto* location : fixture.system->Locations())
        if (location->kind == Runtime::AssetKind::Template) templates.push_back(location->address);
    EXPECT_GE(templates.size(), 15u) << "the templates are listed in the catalogue";
    for (const auto* location : fixture.system->Locations()) {
        if (location->kind != Runtime::AssetKind::Template) continue;
        EXPECT_TRUE(fixture.system->Templates().Contains(location->path))
            << location->address << " in " << location->source << " names the template '" << location->path
            << "', which nobody registers";
    }
}

}  // namespace
