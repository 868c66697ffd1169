#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/ai/SpadesAIDataContainer.h"
#include "rules/data/DataAIProfile.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/GameData.h"
#include "rules/data/GameDataTestSupport.h"
#include "rules/data/ProviderShippedTables.h"
#include "runtime/core/FrameLoop.h"

namespace {

using GameDataTestSupport::RecordingDebug;
using GameDataTestSupport::RunToEnd;
using Tarnwick::DataLoadError;
using Tarnwick::DataLoadFailure;
using Tarnwick::SpadesAIDataContainer;

class SpadesAIDataContainerTest : public ::testing::Test {
protected:
    void SetUp() override { SpadesAIDataContainer::ResetForTests(); }
    void TearDown() override { SpadesAIDataContainer::ResetForTests(); }

    std::vector<DataLoadFailure> LoadProvider(SpadesAIDataContainer& provider) {
        return GameDataTestSupport::LoadFailures(loop, provider);
    }

    static constexpr const char* path = "GameData/AIProfiles/CoreSpadesDifficulties";
    Runtime::FrameLoop loop;
};

class SpadesAIDataContainerFolderTest : public SpadesAIDataContainerTest {
protected:
    GameDataTestSupport::ScopedStreamingFolder folder;
};

TEST_F(SpadesAIDataContainerFolderTest, LoadsTheProfileDocumentIntoTheStaticTable) {
    folder.Write(path,
                 R"({"profileByName": {"Easy": {"name": "Easy", "weightThreshold": 0.25, "utility": 1},
                                       "Hard": {"name": "Hard", "utility": 3}}})",
                 ".json");
    auto container = std::make_shared<SpadesAIDataContainer>();
    ASSERT_TRUE(LoadProvider(*container).empty());

    EXPECT_EQ(SpadesAIDataContainer::Instance(), container);
    const auto rows = container->GetConfiguration();
    ASSERT_EQ(rows->size(), 2u);
    const auto easy = std::dynamic_pointer_cast<const Tarnwick::DataAIProfile>(rows->at("Easy"));
    ASSERT_NE(easy, nullptr);
    EXPECT_FLOAT_EQ(easy->weightThreshold, 0.25f);
    EXPECT_EQ(container->ConfigurationType(), std::type_index(typeid(Tarnwick::DataAIProfile)));
}

TEST_F(SpadesAIDataContainerFolderTest, AnAbsentDocumentGivesNoProfilesAndABrokenOneFailsWithItsPath) {
    auto absent = std::make_shared<SpadesAIDataContainer>();
    EXPECT_TRUE(LoadProvider(*absent).empty());
    EXPECT_TRUE(absent->GetConfiguration()->empty());

    folder.Write(path, "{\"profileByName\": ", ".json");
    auto broken = std::make_shared<SpadesAIDataContainer>();
    const auto failures = LoadProvider(*broken);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, path);
}

// The engine puts its profiles last in the rules' list of shipped tables, once however often it
// registers, and the whole shipped set, profiles included, loads as the game loads it.
TEST_F(SpadesAIDataContainerTest, RegisteredProfilesComeLastAndTheShippedSetLoadsCleanly) {
    SpadesAIDataContainer::RegisterShippedTable();
    SpadesAIDataContainer::RegisterShippedTable();
    auto providers = Tarnwick::CreateShippedTableProviders();
    const auto isProfiles = [](const auto& provider) {
        return provider->ConfigurationType() == std::type_index(typeid(Tarnwick::DataAIProfile));
    };
    EXPECT_EQ(std::count_if(providers.begin(), providers.end(), isProfiles), 1);
    ASSERT_GT(providers.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<SpadesAIDataContainer>(providers.back()), nullptr);

    GameDataTestSupport::ScopedStreamingRoot streaming{std::filesystem::path(SPADES_RESOURCES_DIR)};
    auto debug = std::make_shared<RecordingDebug>();
    Tarnwick::GameData gameData(debug);
    const auto result = RunToEnd(loop, gameData.Load(std::move(providers)));
    for (const auto& failure : result.failures) ADD_FAILURE() << failure.Describe();
    EXPECT_TRUE(debug->Errors().empty());
    EXPECT_FALSE(SpadesAIDataContainer::Profiles().empty()) << "the shipped profiles are in the table";
}

}  // namespace
