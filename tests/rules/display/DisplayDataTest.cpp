/*
 * Checks the providers that read display texts and pictures from JSON documents, and how GameData
 * serves them. The fixture writes documents and PNG files into a streaming folder, loads a
 * provider from there and compares its entries with the captured errors. Problems are graded: a
 * broken document makes the provider fail, while a broken entry or a missing picture is only
 * logged. Later tests fill providers in code to check the EngineDisplayData rows they build and
 * which asset wins when names clash, and the last one loads the shipped documents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rules/data/GameData.h"
#include "rules/display/EngineDisplayData.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "rules/display/OfflineLeagueTierDisplayDataProvider.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/render/Texture.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using GameDataTestSupport::RecordingDebug;
using GameDataTestSupport::RunToEnd;
using Tarnwick::EngineDisplayData;
using Tarnwick::GenericDisplayData;
using Tarnwick::GenericDisplayDataProvider;
using Tarnwick::OfflineLeagueTierDisplayData;
using Tarnwick::OfflineLeagueTierDisplayDataProvider;

// Gives each test its own folder, frame loop and log capture, so errors counted in one test cannot
// come from another.
class DisplayDataTest : public ::testing::Test {
protected:
    // A 2 x 3 picture under the test's streaming folder, at `path` without extension.
    void WritePicture(const std::string& path) {
        // The assertion at the end leaves only this helper, not the calling test, which carries on
        // and then fails on the missing picture.
        auto texture = Runtime::Texture::Create(path, 2, 3);
        texture->Fill(Runtime::Color(1, 0, 0, 1));
        // The path may contain folders, as in "Pictures/spade", and they have to exist before the
        // file is written.
        std::filesystem::create_directories((folder.root / path).parent_path());
        ASSERT_TRUE(texture->SavePng(folder.root / (path + ".png")));
    }

    template <class Provider>
    std::shared_ptr<Provider> Load(const std::string& path, std::string_view document) {
        // The document has to be on disk before the load starts. The same path without extension
        // serves both calls, and ".json" is added for writing.
        folder.Write(path, document, ".json");
        return RunToEnd(loop, Provider::LoadFromResource(path));
    }

    // Copies the row pointers out in the map's own order, so that two maps can be compared by
    // position.
    static std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> Rows(const Tarnwick::DataDefinitionMap& map) {
        std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> rows;
        for (const auto& [name, row] : map) rows.push_back(row);
        return rows;
    }

    GameDataTestSupport::ScopedStreamingFolder folder;
    Runtime::FrameLoop loop;
    RuntimeTest::LogCapture log;
};

// The four entries cover a picture named without extension, the same one named with it, one whose
// file does not exist, and no picture at all.
TEST_F(DisplayDataTest, AuthoredGenericAssetsReadWithTheirTextsAndPictures) {
    WritePicture("Pictures/spade");
    auto provider = Load<GenericDisplayDataProvider>("GameData/DisplayData/Generic", R"({
        "name": "ClassicTheme",
        "displayData": [
            { "name": "loadingSpadeIcon", "displayName": "Spades", "description": "A spade", "icon": "Pictures/spade" },
            { "name": "spadeAgain", "displayName": "Spades 2", "icon": "Pictures/spade.png" },
            { "name": "avatarFox", "displayName": "Fox", "description": "The fox", "icon": "Pictures/fox" },
            { "name": "plain", "displayName": "Plain" }
        ]})");

    EXPECT_EQ(provider->Name(), "ClassicTheme");
    EXPECT_TRUE(provider->Failures().empty());
    ASSERT_EQ(provider->displayData.size(), 4u);
    const GenericDisplayData& spade = *provider->displayData[0];
    EXPECT_EQ(spade.name, "loadingSpadeIcon");
    EXPECT_EQ(spade.displayName, "Spades");
    EXPECT_EQ(spade.description, "A spade");
    // Asserted, not expected, because the next lines dereference the sprite.
    ASSERT_NE(spade.icon, nullptr);
    EXPECT_EQ(spade.icon->Size(), Runtime::Vector2(2, 3));
    // The picture is 2 wide and 3 high, so (1, 2) is the corner opposite (0, 0). It was filled
    // with one colour, so both corners must match.
    EXPECT_EQ(spade.icon->GetTexture()->PixelAt(1, 2), spade.icon->GetTexture()->PixelAt(0, 0));
    // "Pictures/spade" and "Pictures/spade.png" mean the same file, and comparing the pointers
    // shows that the sprite is shared, not loaded twice.
    EXPECT_EQ(provider->displayData[1]->icon, spade.icon) << "one picture, one sprite";

    // The missing picture: the entry stays, without a picture, and the error names the file and entry.
    const GenericDisplayData& fox = *provider->displayData[2];
    EXPECT_EQ(fox.displayName, "Fox");
    EXPECT_EQ(fox.icon, nullptr);
    // Exactly one error also proves that the other three entries were read without complaint.
    ASSERT_EQ(log.ErrorCount(), 1) << ::testing::PrintToString(log.Errors());
    const std::string error = log.Errors()[0];
    EXPECT_NE(error.find("GameData/DisplayData/Generic"), std::string::npos) << error;
    EXPECT_NE(error.find("[avatarFox]"), std::string::npos) << error;
    EXPECT_NE(error.find("Pictures/fox.png"), std::string::npos) << error;

    // An entry without a picture is no error.
    EXPECT_EQ(provider->displayData[3]->icon, nullptr);
    EXPECT_TRUE(provider->displayData[3]->description.empty());
    EXPECT_TRUE(provider->LoadAsync().IsCompletedSuccessfully()) << "a missing picture does not fail the provider";
}

// Two of the three pictures are written and goldLocked is left out on purpose. One missing picture
// must leave the other two in place, and the error must name the member concerned.
TEST_F(DisplayDataTest, TierAssetsReadAllThreePictures) {
    WritePicture("Tiers/gold");
    WritePicture("Tiers/goldSmall");
    auto provider = Load<OfflineLeagueTierDisplayDataProvider>("Tiers/Provider", R"({
        "displayData": [ { "name": "Gold", "displayName": "Gold League", "displayNameLocKey": "league.gold",
                           "icon": "Tiers/gold", "iconSmall": "Tiers/goldSmall", "iconLocked": "Tiers/goldLocked" } ]})");

    // This document has no "name", so the provider falls back to the name of its class.
    EXPECT_EQ(provider->Name(), "OfflineLeagueTierDisplayDataProvider") << "a document without a name";
    ASSERT_EQ(provider->displayData.size(), 1u);
    const OfflineLeagueTierDisplayData& gold = *provider->displayData[0];
    EXPECT_EQ(gold.displayName, "Gold League");
    EXPECT_EQ(gold.displayNameLocKey, "league.gold");
    EXPECT_NE(gold.icon, nullptr);
    EXPECT_NE(gold.iconSmall, nullptr);
    EXPECT_NE(gold.icon, gold.iconSmall);
    EXPECT_EQ(gold.iconLocked, nullptr);
    EXPECT_TRUE(log.AnyErrorContains("entry [Gold]: \"iconLocked\""));
}

// Each case breaks the document at a different level: no file, text that stops early, a list at
// the top, no "displayData", and "displayData" that is an object. The result must still be a
// usable provider with no entries and exactly one error.
TEST_F(DisplayDataTest, DocumentsOfTheWrongShapeAreReportedAndNothingBreaks) {
    struct Case {
        const char* document;  // null: no file at all
        const char* expected;  // in the error
    };
    const Case cases[] = {
        {nullptr, "no provider document"},
        {"{ \"displayData\": [", "not JSON"},
        {"[1, 2]", "expected an object"},
        {"{ \"name\": \"x\" }", "no \"displayData\" list"},
        {"{ \"displayData\": { \"name\": \"a\" } }", "not a list"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The capture lives as long as the test, so without clearing it the count of one would
        // fail from the second case on.
        log.Clear();
        // Numbered paths, from "Broken/Provider0" to "Broken/Provider4", keep the cases apart, so
        // no case can read a document that an earlier one wrote.
        const std::string path = "Broken/Provider" + std::to_string(index++);
        // A null document skips the writing step, so the load really finds no file.
        auto provider = c.document ? Load<GenericDisplayDataProvider>(path, c.document)
                                   : RunToEnd(loop, GenericDisplayDataProvider::LoadFromResource(path));
        ASSERT_NE(provider, nullptr);
        EXPECT_TRUE(provider->displayData.empty());
        ASSERT_EQ(log.ErrorCount(), 1) << ::testing::PrintToString(log.Errors());
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.expected), std::string::npos) << log.Errors()[0];

        // The registry hears of it, and still files the (empty) row type.
        auto debug = std::make_shared<RecordingDebug>();
        // The provider remembers its failure, so handing it to the registry afterwards still
        // produces a failure with the path and provider name.
        Tarnwick::GameData gameData(debug);
        const auto result = RunToEnd(loop, gameData.Load({provider}));
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].path, path);
        EXPECT_EQ(result.failures[0].provider, "GenericDisplayDataProvider");
        EXPECT_TRUE(gameData.GetAllOfType<EngineDisplayData>().empty());
    }
}

// Entries without a usable name are dropped, because rows are looked up by name. Named entries
// stay, and only their bad members are left empty.
TEST_F(DisplayDataTest, BrokenEntriesAreLeftOutOrReadEmptyAndTheRestLoads) {
    auto provider = Load<GenericDisplayDataProvider>("GameData/DisplayData/Mixed", R"({
        "displayData": [ 7, { "displayName": "nameless" }, { "name": "" },
                         { "name": "good", "displayName": 12, "description": "kept", "icon": false },
                         { "name": "../escape", "icon": "../../etc/passwd" } ]})");

    // Entries 0 to 2 are dropped, so "good" moves from position 3 in the document to index 0 here,
    // and "../escape" from 4 to 1. The error texts count by position in the document.
    ASSERT_EQ(provider->displayData.size(), 2u);
    EXPECT_EQ(provider->displayData[0]->name, "good");
    EXPECT_TRUE(provider->displayData[0]->displayName.empty());
    EXPECT_EQ(provider->displayData[0]->description, "kept");
    EXPECT_EQ(provider->displayData[1]->icon, nullptr);
    EXPECT_TRUE(provider->Failures().empty()) << "entry problems do not fail the document";
    // Six errors: one each for the number, the missing name and the empty name, two for the
    // members of "good", and one for the last entry's icon.
    EXPECT_EQ(log.ErrorCount(), 6) << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.AnyErrorContains("displayData[0] is number"));
    EXPECT_TRUE(log.AnyErrorContains("displayData[1] has no name"));
    EXPECT_TRUE(log.AnyErrorContains("displayData[2] has no name"));
    EXPECT_TRUE(log.AnyErrorContains("entry [good]: \"displayName\" is number"));
    EXPECT_TRUE(log.AnyErrorContains("entry [good]: \"icon\" is boolean"));
    EXPECT_TRUE(log.AnyErrorContains("entry [../escape]: \"icon\" names [../../etc/passwd.png]"));
}

// The provider is filled directly through displayData, so this covers building rows without any
// file. Two of the three assets share the name "coin", which leaves two rows.
TEST_F(DisplayDataTest, RowsWrapTheAssetsUnderTheirNamesAndAreNewOnEveryCall) {
    GenericDisplayDataProvider provider;
    auto first = std::make_shared<GenericDisplayData>(GenericDisplayData{"coin", "Coin", "first", nullptr});
    auto other = std::make_shared<GenericDisplayData>(GenericDisplayData{"gem", "Gem", "", nullptr});
    auto second = std::make_shared<GenericDisplayData>(GenericDisplayData{"coin", "Coin", "second", nullptr});
    provider.displayData = {first, other, second};

    auto rows = provider.GetConfiguration();
    ASSERT_EQ(rows->size(), 2u);
    // The map hands out rows as their base type, so the cast is needed to reach the wrapped asset.
    auto coin = std::dynamic_pointer_cast<const EngineDisplayData>(rows->find("coin")->second);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "coin");
    EXPECT_EQ(rows->find("coin")->second->name, "coin");
    EXPECT_EQ(coin->scriptableObject.As<GenericDisplayData>(), second) << "the later asset of a name wins";
    // Asking for an asset type other than the one wrapped gives null instead of a wrong cast.
    EXPECT_EQ(coin->scriptableObject.As<OfflineLeagueTierDisplayData>(), nullptr);

    // The first result is still held while the second is built, so differing addresses really mean
    // new rows and not reused memory.
    auto again = provider.GetConfiguration();
    ASSERT_EQ(again->size(), 2u);
    auto firstRows = Rows(*rows);
    auto secondRows = Rows(*again);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(firstRows[i], secondRows[i]);
        EXPECT_EQ(firstRows[i]->name, secondRows[i]->name);
        // The rows are new, but both wrap the very same asset.
        EXPECT_EQ(std::dynamic_pointer_cast<const EngineDisplayData>(firstRows[i])->scriptableObject,
                  std::dynamic_pointer_cast<const EngineDisplayData>(secondRows[i])->scriptableObject);
    }

    EXPECT_TRUE(GenericDisplayDataProvider().GetConfiguration()->empty());
    // Unlike the shipped table providers, which answer false, this provider has no answer to give
    // and throws.
    EXPECT_THROW((void)provider.Cacheable(), std::logic_error);
    // A provider filled in code has nothing to wait for, so its load is already complete.
    EXPECT_TRUE(provider.LoadAsync().IsCompletedSuccessfully());
}

// Both provider classes produce rows of type EngineDisplayData, so their names share one space and
// the order passed to Load decides a clash.
TEST_F(DisplayDataTest, TheRegistryServesBothProvidersUnderOneRowTypeTheLaterWinning) {
    auto generic = std::make_shared<GenericDisplayDataProvider>();
    generic->displayData = {std::make_shared<GenericDisplayData>(GenericDisplayData{"Gold", "Gold coin", "", nullptr}),
                            std::make_shared<GenericDisplayData>(GenericDisplayData{"avatarOwl", "Owl", "", nullptr})};
    auto tiers = std::make_shared<OfflineLeagueTierDisplayDataProvider>();
    tiers->displayData = {std::make_shared<OfflineLeagueTierDisplayData>(
        OfflineLeagueTierDisplayData{"Gold", "Gold League", "league.gold", nullptr, nullptr, nullptr})};
    // This one comes last with no entries, and must not wipe out what the earlier two supplied.
    auto empty = std::make_shared<OfflineLeagueTierDisplayDataProvider>();

    auto debug = std::make_shared<RecordingDebug>();
    Tarnwick::GameData gameData(debug);
    EXPECT_TRUE(RunToEnd(loop, gameData.Load({generic, tiers, empty})).Succeeded());

    auto gold = gameData.GetData<EngineDisplayData>("Gold");
    ASSERT_NE(gold, nullptr);
    // The generic "Gold" came first and was replaced, so the row no longer gives a generic asset,
    // only the tier one.
    EXPECT_EQ(gold->scriptableObject.As<GenericDisplayData>(), nullptr);
    ASSERT_NE(gold->scriptableObject.As<OfflineLeagueTierDisplayData>(), nullptr);
    EXPECT_EQ(gold->scriptableObject.As<OfflineLeagueTierDisplayData>()->displayNameLocKey, "league.gold");

    std::shared_ptr<const EngineDisplayData> owl;
    ASSERT_TRUE(gameData.TryGetData<EngineDisplayData>("avatarOwl", owl));
    EXPECT_EQ(owl->scriptableObject.As<GenericDisplayData>()->displayName, "Owl");
    // Three assets went in and "Gold" was used twice, so two rows remain.
    EXPECT_EQ(gameData.GetAllOfType<EngineDisplayData>().size(), 2u);
    EXPECT_TRUE(debug->Errors().empty());

    // A failed lookup returns null and reports one error. It has to come after the check that no
    // errors were recorded.
    EXPECT_EQ(gameData.GetData<EngineDisplayData>("nobody"), nullptr);
    ASSERT_EQ(debug->Errors().size(), 1u);
    EXPECT_EQ(debug->Errors()[0].text, "No data found of name [nobody] and type [EngineDisplayData]");
}

// Uses the shipped resources instead of the fixture's own folder, so it stands outside
// DisplayDataTest and sets up its own loop and log capture.
TEST(ShippedDisplayDataTest, TheShippedProvidersLoadCleanly) {
    GameDataTestSupport::ScopedStreamingRoot streaming{SPADES_RESOURCES_DIR};
    Runtime::FrameLoop loop;
    RuntimeTest::LogCapture log;
    // Called without a path, each provider reads its own default document.
    auto generic = RunToEnd(loop, GenericDisplayDataProvider::LoadFromResource());
    auto tiers = RunToEnd(loop, OfflineLeagueTierDisplayDataProvider::LoadFromResource());
    EXPECT_TRUE(generic->Failures().empty());
    EXPECT_TRUE(tiers->Failures().empty());
    EXPECT_EQ(log.ErrorCount(), 0) << ::testing::PrintToString(log.Errors());

    auto debug = std::make_shared<RecordingDebug>();
    Tarnwick::GameData gameData(debug);
    EXPECT_TRUE(RunToEnd(loop, gameData.Load({generic, tiers})).Succeeded());
    // These four names must be present in the shipped generic document, so renaming an entry there
    // breaks this test.
    for (const char* suit : {"loadingSpadeIcon", "loadingClubIcon", "loadingDiamondIcon", "loadingHeartIcon"}) {
        auto row = gameData.GetData<EngineDisplayData>(suit);
        ASSERT_NE(row, nullptr) << suit;
        EXPECT_NE(row->scriptableObject.As<GenericDisplayData>(), nullptr) << suit;
    }
}

}  // namespace
