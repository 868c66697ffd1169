/*
 * Holds the game's shipped CSV tables and the providers that read them to each other. The first
 * test fixes the list of row types and its order, the second compares the tables named in code
 * with the files on disk, and the third loads the whole set through GameData and accepts nothing
 * above plain information in the logs. A table or provider that is added, renamed or removed on
 * one side only makes one of them fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "GameDataTestSupport.h"
#include "rules/data/AnalyticEventData.h"
#include "rules/data/ConditionData.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/EventActionData.h"
#include "rules/data/GameData.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/OfflineLeagueBotAestheticsDefinition.h"
#include "rules/data/OfflineLeagueBotScoreTypeData.h"
#include "rules/data/OfflineLeagueData.h"
#include "rules/data/OnTheRailsData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/data/ProviderAnalyticEventData.h"
#include "rules/data/ProviderConditionData.h"
#include "rules/data/ProviderCustomDeckData.h"
#include "rules/data/ProviderEventActionData.h"
#include "rules/data/ProviderEventAwaitableActionData.h"
#include "rules/data/ProviderGroupedContentData.h"
#include "rules/data/ProviderOfflineLeagueBotAestheticsData.h"
#include "rules/data/ProviderOfflineLeagueBotScoreTypeData.h"
#include "rules/data/ProviderOfflineLeagueData.h"
#include "rules/data/ProviderOnTheRailsData.h"
#include "rules/data/ProviderProgressTrackData.h"
#include "rules/data/ProviderRewardedEventData.h"
#include "rules/data/ProviderShippedTables.h"
#include "rules/data/ProviderStoreCatalogData.h"
#include "rules/data/ProviderStoreItemData.h"
#include "rules/data/ProviderTriggerData.h"
#include "rules/data/ProviderUnlockableCosmeticsData.h"
#include "rules/data/ProviderWeightedContentData.h"
#include "rules/data/RewardedEventData.h"
#include "rules/data/StoreItemData.h"
#include "rules/data/TriggerData.h"
#include "rules/data/UnlockableCosmeticsParameters.h"
#include "rules/data/WeightedContentData.h"
#include "runtime/core/FrameLoop.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using GameDataTestSupport::RecordingDebug;
using GameDataTestSupport::RunToEnd;

// The build supplies SPADES_RESOURCES_DIR as a macro. The path is set up before any test runs, so
// the fixture below can use it.
const std::filesystem::path resources = SPADES_RESOURCES_DIR;

// Each test gets a fresh fixture. The streaming root is declared first, so it is in place before
// the loop is created and goes away only after the loop is destroyed.
class ShippedDataTest : public ::testing::Test {
protected:
    GameDataTestSupport::ScopedStreamingRoot streaming{resources};
    Runtime::FrameLoop loop;
};

// Order is part of the check, because comparing vectors fails when the same types come in another
// sequence. A new provider therefore needs its row type added here at the matching position.
TEST_F(ShippedDataTest, TheProviderListHasTheGamesRowTypesInLoadingOrder) {
    const std::vector<std::type_index> expected{
        typeid(Tarnwick::ConditionData),
        typeid(Tarnwick::TriggerData),
        typeid(Tarnwick::RewardedEventData),
        typeid(Tarnwick::AnalyticEventData),
        typeid(Tarnwick::EventActionData),
        typeid(Tarnwick::EventAwaitableActionData),
        typeid(Tarnwick::WeightedContentData),
        typeid(Tarnwick::GroupedContentData),
        typeid(Tarnwick::CustomDeckData),
        typeid(Tarnwick::ProgressTrackData),
        typeid(Tarnwick::OnTheRailsData),
        typeid(Tarnwick::OfflineLeagueData),
        typeid(Tarnwick::OfflineLeagueBotScoreTypeData),
        typeid(Tarnwick::OfflineLeagueBotAestheticsDefinition),
        typeid(Tarnwick::Spades::GameCosmetics::UnlockableCosmeticsParameters),
    };
    std::vector<std::type_index> types;
    // The providers are only created, not loaded, so each one must answer with an empty table
    // instead of a null pointer or early rows.
    for (const auto& provider : Tarnwick::CreateShippedTableProviders()) {
        types.push_back(provider->ConfigurationType());
        EXPECT_FALSE(provider->Cacheable());
        EXPECT_TRUE(provider->GetConfiguration()->empty()) << "nothing before LoadAsync";
    }
    EXPECT_EQ(types, expected);
}

// Every table the providers name is shipped, and nothing is shipped that no provider reads.
TEST_F(ShippedDataTest, EveryNamedTableIsShippedAndNoOtherIs) {
    // Sets ignore order and repeats, so a table named by two providers counts once.
    std::set<std::string> named;
    // The parameter is generic because the fileNames lists need not share one type; having begin
    // and end over strings is enough.
    auto add = [&](const auto& paths) { named.insert(paths.begin(), paths.end()); };
    add(Tarnwick::ProviderConditionData::fileNames);
    add(Tarnwick::ProviderTriggerData::fileNames);
    add(Tarnwick::ProviderRewardedEventData::fileNames);
    add(Tarnwick::ProviderAnalyticEventData::fileNames);
    add(Tarnwick::ProviderEventActionData::fileNames);
    add(Tarnwick::ProviderEventAwaitableActionData::fileNames);
    add(Tarnwick::ProviderWeightedContentData::fileNames);
    add(Tarnwick::ProviderGroupedContentData::fileNames);
    add(Tarnwick::ProviderCustomDeckData::fileNames);
    add(Tarnwick::ProviderProgressTrackData::fileNames);
    add(Tarnwick::ProviderOnTheRailsData::fileNames);
    add(Tarnwick::ProviderOfflineLeagueData::fileNames);
    add(Tarnwick::ProviderOfflineLeagueBotScoreTypeData::fileNames);
    // These two providers name a single table instead of a list, so the names are inserted one at
    // a time.
    named.insert(std::string(Tarnwick::ProviderOfflineLeagueBotAestheticsData::FileName));
    named.insert(std::string(Tarnwick::ProviderUnlockableCosmeticsData::FileName));
    // The two store providers are not in the list that CreateShippedTableProviders returns, but
    // their tables lie in the same folder. Without these lines they would count as files that no
    // provider reads.
    add(Tarnwick::ProviderStoreCatalogData::storeCatalogFileNames);
    add(Tarnwick::ProviderStoreItemData::storeItemFileNames);

    std::set<std::string> shipped;
    // Only the top level of GameData is walked, not its subfolders. The extension is cut off to
    // match the providers' names, so GameData/X.csv becomes "GameData/X".
    for (const auto& entry : std::filesystem::directory_iterator(resources / "GameData"))
        if (entry.path().extension() == ".csv") shipped.insert("GameData/" + entry.path().stem().string());
    EXPECT_EQ(shipped, named);
}

// The rules' tables as the game loads them, plus the store tables of the sample scenes (together every
// shipped table, as the test above holds): every one reads whole, and nothing is reported, not even a
// warning such as a line cut short. (The engine's computer-player profiles are checked the same way in
// the engine's tests.)
TEST_F(ShippedDataTest, TheWholeShippedSetLoadsCleanly) {
    auto providers = Tarnwick::CreateShippedTableProviders();
    providers.push_back(std::make_shared<Tarnwick::ProviderStoreCatalogData>());
    providers.push_back(std::make_shared<Tarnwick::ProviderStoreItemData>());

    // Capture starts before the load so that nothing is missed. Messages arrive by two routes, the
    // debug object handed to GameData and the runtime log, and both are checked below.
    RuntimeTest::LogCapture log;
    auto debug = std::make_shared<RecordingDebug>();
    Tarnwick::GameData gameData(debug);
    // The provider list is moved into the load and must not be used afterwards.
    const auto result = RunToEnd(loop, gameData.Load(std::move(providers)));

    // ADD_FAILURE does not stop the test, so one run lists all bad tables and messages instead of
    // just the first.
    for (const auto& failure : result.failures) ADD_FAILURE() << failure.Describe();
    for (const auto& line : debug->lines)
        if (line.level != RecordingDebug::Level::Log) ADD_FAILURE() << line.level << ": " << line.text;
    for (const auto& line : log.lines)
        if (line.level != Runtime::LogLevel::Info) ADD_FAILURE() << line.text;
}

}  // namespace
