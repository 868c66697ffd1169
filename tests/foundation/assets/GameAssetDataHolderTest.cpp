/*
 * Checks how a folder of JSON files becomes a catalogue of asset references and how lookups in it
 * behave. The fixture writes good and faulty files, loads them into its own asset system, and sets
 * the load errors aside so that each test begins with an empty log. Tests then look up ids by
 * type, compare the exact log lines, and instantiate a reference through the asset manager. A last
 * test leaves the sample files and loads the shipped resources, to see that ids used by the game
 * are listed there.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/assets/UiGamePartViewIds.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/scene/TemplateRegistry.h"

namespace {

using namespace Tarnwick::GameAsset;

// The second entry has a key but neither "template" nor "data": it is listed yet has nothing to
// load, a case the lookups report differently from an unknown id.
constexpr const char* kPopups = R"({
  "assetType": "PopupViewAssets",
  "assets": {
    "Popup.RoundOverPopup": { "key": "00000000-0000-4000-8000-000000000101", "template": "RoundOver" },
    "Popup.SettingsPopup": { "key": "00000000-0000-4000-8000-000000000102" }
  }
})";
// Mixes a template and a data asset under one type, and has two entries so that the order of a
// listing can be compared.
constexpr const char* kVfx = R"({
  "assetType": "VfxAssets",
  "assets": { "OfflineLeagueGlowVFX": { "key": "00000000-0000-4000-8000-000000000201", "template": "Glow" },
              "Other": { "key": "00000000-0000-4000-8000-000000000202", "data": "Config/Other" } }
})";
// Uses a single "asset" in place of the "assets" map, so the type has one reference and no ids.
constexpr const char* kTrophies = R"({
  "assetType": "TrophyDisplayData",
  "asset": { "key": "00000000-0000-4000-8000-000000000301", "data": "Config/Trophies" }
})";
constexpr const char* kThemes = R"({
  "assetType": "GenericDisplayDataProviderTheme",
  "assets": { "ClassicProvider": { "key": "00000000-0000-4000-8000-000000000401", "data": "Config/Classic" } }
})";

class GameAssetDataHolderTest : public ::testing::Test, public AssetTests::AssetFixture {
protected:
    // The base fixture is already built when this body runs, so the streaming folder exists. All
    // files must be written before LoadFromResources reads the folder.
    GameAssetDataHolderTest() {
        WriteFile("GameAssets/Popups.json", kPopups);
        WriteFile("GameAssets/Vfx.json", kVfx);
        WriteFile("GameAssets/Trophies.json", kTrophies);
        WriteFile("GameAssets/Themes.json", kThemes);
        // Cut off after the colon, so parsing fails before any type is known.
        WriteFile("GameAssets/Broken.json", "{ \"assetType\": ");
        WriteFile("GameAssets/Unknown.json", R"({"assetType": "NoSuchType", "assets": {}})");
        // The type name exists, unlike the one in Unknown.json, but the catalogue does not serve
        // it, so this takes a different error path.
        WriteFile("GameAssets/Unserved.json", R"({"assetType": "SceneAssets", "assets": {}})");
        catalogue = GameAssetDataHolder::LoadFromResources("GameAssets", *system);
        // Kept before the log is cleared, because the faulty files log errors on every load and
        // the lookup tests compare the whole list of errors.
        loadErrors = Errors();
        ClearLog();
    }
    std::shared_ptr<GameAssetDataHolder> catalogue;
    std::vector<std::string> loadErrors;
};

TEST_F(GameAssetDataHolderTest, BrokenFilesAreNamedAndTheRestLoads) {
    // Looks for a part of a line, since the full text holds more than these tests mean to fix, and
    // the order of the errors does not matter.
    auto logged = [&](const std::string& part) {
        for (const auto& e : loadErrors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("'GameAssets/Broken.json' is not valid JSON"));
    EXPECT_TRUE(logged("'GameAssets/Unknown.json' names the asset type 'NoSuchType', which does not exist"));
    EXPECT_TRUE(logged("'GameAssets/Unserved.json' names the asset type 'SceneAssets'"));
    // No file written above supplies WidgetAssets, and a type left without an entry is reported
    // too.
    EXPECT_TRUE(logged("has no entry for WidgetAssets"));
    // Faulty files beside it must not stop a good file from loading.
    EXPECT_TRUE(catalogue->ContainsAssetId(GameAssetType::PopupViewAssets, "Popup.RoundOverPopup"));
    EXPECT_TRUE(system->FindLocation("00000000-0000-4000-8000-000000000101")) << "assets are located in the system";
}

// Goes through the kinds of type in turn and clears the log between the steps that log errors, so
// each comparison covers just the calls before it.
TEST_F(GameAssetDataHolderTest, LookupsAndTheirLogLines) {
    // Missing id of a holder type.
    EXPECT_EQ(catalogue->GetAssetReferenceByName(GameAssetType::PopupViewAssets, "Popup.Nope"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Object with Id = Popup.Nope is missing"});
    ClearLog();
    // Ids are exact.
    EXPECT_EQ(catalogue->GetAssetReferenceByName(GameAssetType::PopupViewAssets, "popup.roundoverpopup"), nullptr);
    // The id differs from the listed one in case alone, and still counts as missing.
    EXPECT_EQ(Errors().size(), 1u);
    ClearLog();
    // Listed but not built yet: missing, with the reason.
    EXPECT_EQ(catalogue->GetAssetReferenceByName(GameAssetType::PopupViewAssets, "Popup.SettingsPopup"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Object with Id = Popup.SettingsPopup is missing"), std::string::npos);
    // The line also names the file, so whoever reads it knows where the entry has to be completed.
    EXPECT_NE(Errors()[0].find("GameAssets/Popups.json"), std::string::npos);
    // An entry without an asset is not contained, although the file lists it; this agrees with the
    // null lookup above.
    EXPECT_FALSE(catalogue->ContainsAssetId(GameAssetType::PopupViewAssets, "Popup.SettingsPopup"));
    ClearLog();
    // Unserved types, named and numbered.
    EXPECT_EQ(catalogue->GetAssetReferenceByName(GameAssetType::SceneAssets, "Main"), nullptr);
    // The cast gives a value that prints as its number, 42, where SceneAssets prints as its name.
    EXPECT_EQ(catalogue->GetAssetReferenceByName(static_cast<GameAssetType>(42), "X"), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Object with Id=Main and type = SceneAssets is missing",
                                                  "Object with Id=X and type = 42 is missing"}));
    ClearLog();
    // Single references: the same one for any id, silently; never "contained".
    auto trophies = catalogue->GetAssetReferenceByName(GameAssetType::TrophyDisplayData, "anything");
    ASSERT_NE(trophies, nullptr);
    // Pointers are compared, so the very same reference object must come back whatever id is
    // passed.
    EXPECT_EQ(catalogue->GetAssetReferenceByName(GameAssetType::TrophyDisplayData, "else"), trophies);
    EXPECT_FALSE(catalogue->ContainsAssetId(GameAssetType::TrophyDisplayData, "anything"));
    // No file fills this type. The lookup returns null without an error, which the empty check
    // further down confirms, as it covers everything since the last ClearLog().
    EXPECT_EQ(catalogue->GetAssetReferenceByName(GameAssetType::StandardizedButtonsProvider, "x"), nullptr)
        << "an empty field";
    // Theme map.
    EXPECT_NE(catalogue->GetAssetReferenceByName(GameAssetType::GenericDisplayDataProviderTheme, "ClassicProvider"),
              nullptr);
    // An unknown theme is silent as well, unlike an unknown popup id.
    EXPECT_EQ(catalogue->GetAssetReferenceByName(GameAssetType::GenericDisplayDataProviderTheme, "NoTheme"), nullptr);
    EXPECT_TRUE(Errors().empty());
    // Holder listings.
    EXPECT_TRUE(catalogue->ContainsAssetId(
        GameAssetType::VfxAssets, std::string(Tarnwick::Spades::GameAsset::VfxAssetIds::OfflineLeagueGlowVFX)));
    auto first = catalogue->GetAllAssetsInType(GameAssetType::VfxAssets);
    auto second = catalogue->GetAllAssetsInType(GameAssetType::VfxAssets);
    ASSERT_EQ(first.size(), 2u);
    // The vectors hold pointers, so equality here means identical objects, not merely equal keys.
    EXPECT_EQ(first, second) << "the same reference objects in the same order";
    EXPECT_EQ(first[0]->Reference().Address(), "OfflineLeagueGlowVFX");
    // The listing and the lookup by name hand out the same object.
    EXPECT_EQ(first[0], catalogue->GetAssetReferenceByName(GameAssetType::VfxAssets, "OfflineLeagueGlowVFX"));
    // A type without entries gives an empty list and logs nothing.
    EXPECT_TRUE(catalogue->GetAllAssetsInType(GameAssetType::UiViewAssets).empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameAssetDataHolderTest, AReferenceFromTheCatalogueInstantiates) {
    // The name has to match the "template" value in the popups file. Registering it after the
    // catalogue was loaded is early enough, because the template is needed at instantiation.
    system->Templates().Register("RoundOver",
                                 [](Runtime::GameObject& popup) { Runtime::GameObject::Create("Title", &popup); });
    AssetInstantiator instantiator;
    auto reference = catalogue->GetAssetReferenceByName(GameAssetType::PopupViewAssets, "Popup.RoundOverPopup");
    auto instance = instantiator.Instantiate(reference, nullptr);
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->FindChild("Title"));
    // Another reference object to the same key shares the load and the instance list.
    auto same = std::make_shared<const ObjectReference>(reference->Reference());
    instantiator.Instantiate(same, nullptr);
    EXPECT_EQ(AssetManager::InstantiatedCount(reference->Reference()), 2);
    // Two instances but one load: the second call found the asset already there.
    EXPECT_EQ(system->LoadsStarted(), 1u);
}

// Uses the fixture as a local because the sample files of the test class above are not wanted
// here.
TEST(ShippedGameAssets, TheCatalogueFilesLoadAndHoldTheIds) {
    AssetTests::AssetFixture fixture;
    // Must follow the fixture's construction, which sets folders of its own. Just the streaming
    // folder is exchanged for the shipped resources; the other two stay under the temporary root,
    // and the fixture's destructor still restores the earlier state.
    Runtime::DataFolders::SetCurrent(
        Runtime::DataFolders(fixture.root / "p", SPADES_RESOURCES_DIR, fixture.root / "t"));
    auto catalogue = GameAssetDataHolder::LoadFromResources("GameAssets", *fixture.system);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(fixture.Errors().empty()) << fixture.Errors().front();
    // Goes over the id constants themselves, so a constant added to All without an entry in the
    // files fails here.
    for (auto id : Tarnwick::Spades::GameAsset::UiGamePartViewIds::All) {
        auto ids = catalogue->ListedIds(GameAssetType::UiPartViewAssets);
        EXPECT_NE(std::find(ids.begin(), ids.end(), std::string(id)), ids.end()) << id;
    }
    // A sample of ids from several types, not a complete list.
    const std::pair<GameAssetType, const char*> expected[] = {
        {GameAssetType::PopupViewAssets, "Popup.RoundOverPopup"},
        {GameAssetType::AnnouncementViewAssets, "Announcement.NilBidBust"},
        {GameAssetType::WidgetAssets, "Widget.TotalScore.Basic"},
        {GameAssetType::WidgetAssets, "Widget.ToolTip.TextToolTip"},
        {GameAssetType::PowerUpViewAssets, "PowerUps.Tutorial.HotHand"},
        {GameAssetType::TabViewAssets, "Tab.Button"},
        {GameAssetType::TutorialPageViewAssets, "TutorialPage.HowToPlayPage2"},
        {GameAssetType::VfxAssets, "OfflineLeagueGlowVFX"},
        {GameAssetType::SfxMusic, "MusicBed"},
        {GameAssetType::SfxOneShot, "CardPlay"},
    };
    for (const auto& [type, id] : expected) {
        auto ids = catalogue->ListedIds(type);
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    // The shipped sounds are real assets: one loads.
    auto sound = catalogue->GetAssetReferenceByName(GameAssetType::SfxOneShot, "CardPlay");
    ASSERT_TRUE(sound);
    AssetManager::Handle handle;
    // The returned flag is ignored because the handle is waited for in either case. Being listed
    // proves just the entry; this shows that the sound behind it can be loaded as well.
    AssetManager::TryGetOrLoadObjectAsync<std::shared_ptr<const Runtime::AudioClip>>(sound->Reference(), handle);
    handle.WaitForCompletion();
    EXPECT_EQ(handle.Status(), Runtime::AsyncOperationStatus::Succeeded) << handle.Error();
}

}  // namespace
