#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "rules/data/GameData.h"
#include "rules/data/ProviderAnalyticEventData.h"
#include "rules/data/ProviderConditionData.h"
#include "rules/data/ProviderEventActionData.h"
#include "rules/data/ProviderGroupedContentData.h"
#include "rules/data/ProviderOfflineLeagueBotAestheticsData.h"
#include "rules/data/ProviderTriggerData.h"
#include "rules/data/ProviderUnlockableCosmeticsData.h"
#include "rules/data/UnlockableCosmeticsParameters.h"
#include "runtime/core/FrameLoop.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using GameDataTestSupport::RecordingDebug;
using GameDataTestSupport::RunToEnd;
using GameDataTestSupport::ScopedStreamingFolder;
using Tarnwick::DataLoadError;
using Tarnwick::DataLoadFailure;
using testing::ElementsAre;
using testing::HasSubstr;

// The folder member redirects the current streaming root for as long as the fixture lives, which
// is how providers constructed without a path come to read the test's files.
class ProvidersTest : public ::testing::Test {
protected:
    // Every file of the provider, holding only a header unless the test writes it.
    template <class Provider>
    void WriteEmptyTables(const std::string& header = "name") {
        // Overwrites every file of the provider, so it has to run before the test writes its own
        // tables.
        for (const auto& path : Provider::fileNames) folder.Write(path, header + "\n");
    }

    // An empty list means that the load succeeded. Only a DataLoadError is turned into a list; any
    // other exception passes through and fails the test.
    std::vector<DataLoadFailure> LoadProvider(Tarnwick::Dovrekant::Application::Configuration::Providers::IConfigurationProvider& provider) {
        return GameDataTestSupport::LoadFailures(loop, provider);
    }

    template <class Row>
    std::shared_ptr<const Row> RowOf(Tarnwick::Dovrekant::Application::Configuration::Providers::IConfigurationProvider& provider,
                                     const std::string& name) {
        const auto rows = provider.GetConfiguration();
        auto found = rows->find(name);
        // Null stands for both cases: no row of that name, or a row of another class.
        return found == rows->end() ? nullptr : std::dynamic_pointer_cast<const Row>(found->second);
    }

    Runtime::FrameLoop loop;
    ScopedStreamingFolder folder;
};

TEST_F(ProvidersTest, SharedMapFilesBuildOneRowTogether) {
    WriteEmptyTables<Tarnwick::ProviderAnalyticEventData>();
    folder.Write("GameData/AnalyticEvents - Spades", "name,trigger\nbid_made,T_Bid\nround_won,T_Round\n");
    folder.Write("GameData/AnalyticEventParams - Spades",
                 "name,paramName,valueContextKey\nbid_made,bid,bidValue\nbid_made,seat,seatIndex\n");

    Tarnwick::ProviderAnalyticEventData provider;
    // Before its load a provider already hands out a map, empty but not null.
    EXPECT_TRUE(provider.GetConfiguration()->empty());
    ASSERT_TRUE(LoadProvider(provider).empty());

    const auto rows = provider.GetConfiguration();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->begin()->first, "bid_made");
    const auto bid = RowOf<Tarnwick::AnalyticEventData>(provider, "bid_made");
    ASSERT_NE(bid, nullptr);
    EXPECT_EQ(bid->trigger, "T_Bid");
    // Both parameter lines name bid_made, so each adds to the row that the events table describes:
    // the trigger comes from one file and two parameters from the other, in line order.
    ASSERT_EQ(bid->parameters.size(), 2u);
    EXPECT_EQ(bid->parameters[1].paramName, "seat");
    EXPECT_EQ(bid->parameters[1].contextKey, "seatIndex");
}

TEST_F(ProvidersTest, ALaterRowListFileReplacesARowAsAWhole) {
    WriteEmptyTables<Tarnwick::ProviderConditionData>("name,type");
    folder.Write("GameData/ConditionData - Simple", "name,type,contextKey,measure\nIsWinner,Context,won,abs\nOther,Context,x,\n");
    // This table has no contextKey or measure column. Were the rows merged, "won" and "abs" would
    // survive from the first file; the empty values checked below show that the later row replaced
    // it entirely.
    folder.Write("GameData/ConditionData - Simple - Spades", "name,type\nIsWinner,Statistic\n");

    Tarnwick::ProviderConditionData provider;
    ASSERT_TRUE(LoadProvider(provider).empty());
    const auto winner = RowOf<Tarnwick::ConditionData>(provider, "IsWinner");
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->type, "Statistic");
    EXPECT_EQ(winner->contextKey, "");
    EXPECT_EQ(winner->measure, "");
    EXPECT_EQ(provider.GetConfiguration()->begin()->first, "IsWinner") << "the replaced row keeps its place";
}

// A typed-record table is all or nothing; its failures name the line and the column of the record.
TEST_F(ProvidersTest, TypedRecordTablesFailWholeAndSayWhere) {
    const std::string path = std::string(Tarnwick::ProviderUnlockableCosmeticsData::FileName);
    const struct {
        const char* label;
        const char* text;
        std::int32_t line;
        std::int32_t column;
        const char* message;
    } cases[] = {
        {"duplicate name", "name,configKey\nAvatars,a\n\nCards,c\nAvatars,b\n", 5, 1, "Two rows are named [Avatars]"},
        {"missing name", "configKey,name\na,Avatars\nb,\n", 3, 2, "A row has no name"},
        {"bad number", "name,configKey,fallbackDataIndex\nAvatars,a,1\nCards,c,two\n", 3, 3, "fallbackDataIndex"},
    };
    for (const auto& c : cases) {
        folder.Write(path, c.text);
        // A new provider for each case, so that no rows or failures of the previous text can be
        // mistaken for this one's.
        Tarnwick::ProviderUnlockableCosmeticsData provider;
        const auto failures = LoadProvider(provider);
        ASSERT_EQ(failures.size(), 1u) << c.label;
        EXPECT_EQ(failures[0].path, path) << c.label;
        EXPECT_EQ(failures[0].line, c.line) << c.label;
        EXPECT_EQ(failures[0].column, c.column) << c.label;
        EXPECT_THAT(failures[0].message, HasSubstr(c.message)) << c.label;
        // The first row is good in each of the cases, yet it must not be kept either.
        EXPECT_TRUE(provider.GetConfiguration()->empty()) << c.label;
    }

    folder.Write(path, "name,configKey,fallbackDataIndex\nAvatars,a,1\nCards,c,2\n");
    Tarnwick::ProviderUnlockableCosmeticsData provider;
    ASSERT_TRUE(LoadProvider(provider).empty());
    const auto cards = RowOf<Tarnwick::Spades::GameCosmetics::UnlockableCosmeticsParameters>(provider, "Cards");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->fallbackDataIndex, 2);
}

// One missing and one broken table no longer empty the registry: every table that loaded is filed,
// and both failures reach the caller with their paths and places.
TEST_F(ProvidersTest, ABrokenAndAMissingTableAreReportedAndEverythingElseIsFiled) {
    WriteEmptyTables<Tarnwick::ProviderTriggerData>();
    // Removed after all the tables were written, so that exactly one is missing. The extension is
    // spelled out because the path is built directly here, not by Write.
    std::filesystem::remove(folder.root / "GameData/TriggerData - Generic.csv");
    folder.Write("GameData/TriggerData - Spades",
                 "name,eventName,condition,targetValue,valueKey,limit\nT_Win,GameWon,,1,,0\n");
    folder.Write("GameData/EventActions - Singles - Spades", "name,trigger,action,content\ngreet,T_Win,Log,hi\n");
    // The first line of this table is fine, the third is not: the table is dropped whole, so the
    // action of its first line must not have reached the row.
    folder.Write("GameData/EventActions - MultiBuckets - Spades",
                 "name,trigger,action,content\ngreet,,InventoryAdd,coins\n\nfarewell,,,oops\n");
    // Belongs to the same provider as the broken table and is still read: its "Tip" joins the row
    // that the Singles table opened.
    folder.Write("GameData/EventActions - MultiActions - Spades", "name,action,content\ngreet,Tip,later\n");
    WriteEmptyTables<Tarnwick::ProviderGroupedContentData>();
    // A line with an empty name continues the row above it, so Bob joins Ann and Bots ends up with
    // two members.
    folder.Write("GameData/GroupedContent - BotNames", "name,content\nBots,Ann\n,Bob\n");

    auto debug = std::make_shared<RecordingDebug>();
    Tarnwick::GameData gameData(debug);
    // The order of this list is also the order of the failures checked below.
    const auto result = RunToEnd(loop, gameData.Load({std::make_shared<Tarnwick::ProviderTriggerData>(),
                                                      std::make_shared<Tarnwick::ProviderEventActionData>(),
                                                      std::make_shared<Tarnwick::ProviderGroupedContentData>()}));

    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_EQ(result.failures[0].provider, "ProviderTriggerData");
    EXPECT_EQ(result.failures[0].path, "GameData/TriggerData - Generic");
    EXPECT_EQ(result.failures[0].line, 0);
    EXPECT_EQ(result.failures[1].provider, "ProviderEventActionData");
    EXPECT_EQ(result.failures[1].path, "GameData/EventActions - MultiBuckets - Spades");
    EXPECT_EQ(result.failures[1].line, 4);
    EXPECT_EQ(result.failures[1].column, 4);
    EXPECT_THAT(result.failures[1].message, HasSubstr("content"));

    EXPECT_NE(gameData.GetData<Tarnwick::TriggerData>("T_Win"), nullptr);
    const auto greet = gameData.GetData<Tarnwick::EventActionData>("greet");
    ASSERT_NE(greet, nullptr);
    std::vector<std::string> actions;
    for (const auto& action : greet->actions) actions.push_back(action.action);
    // "InventoryAdd" is absent although its own line was good, because the table holding it was
    // dropped whole.
    EXPECT_THAT(actions, ElementsAre("Log", "Tip"));
    EXPECT_EQ(gameData.GetData<Tarnwick::EventActionData>("farewell"), nullptr);
    const auto bots = gameData.GetData<Tarnwick::GroupedContentData>("Bots");
    ASSERT_NE(bots, nullptr);
    EXPECT_EQ(bots->members.size(), 2u);

    // The failed read of "farewell" has itself logged an error under "GameData", so the category
    // alone is not enough; the text prefix singles out the load failures.
    std::vector<std::string> logged;
    for (const auto& entry : debug->Errors())
        if (entry.category == "GameData" && entry.text.starts_with("GameData could not load")) logged.push_back(entry.text);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_THAT(logged[0], HasSubstr("[GameData/TriggerData - Generic] (ProviderTriggerData)"));
    EXPECT_THAT(logged[1], HasSubstr("[GameData/EventActions - MultiBuckets - Spades] (ProviderEventActionData) line 4, column 4"));
}

// Damaged tables of each reading kind go through the registry as the game loads them: each is
// reported with its file and the line where the damage shows, and none of it is filed.
TEST_F(ProvidersTest, DamagedTablesAreReportedWithTheirFileAndLineAndFileNothing) {
    using Provider = Tarnwick::Dovrekant::Application::Configuration::Providers::IConfigurationProvider;
    struct Kind {
        const char* label;
        // A factory, not a provider, because each damaged text needs a provider that has not
        // loaded anything yet.
        std::function<std::shared_ptr<Provider>()> make;
        std::string path;
        std::string header;
        std::string row;  // a good line naming the row "kept"
    };
    const Kind kinds[] = {
        {"line walking", [] { return std::make_shared<Tarnwick::ProviderEventActionData>(); },
         "GameData/EventActions - Singles - Spades", "name,trigger,action,content", "kept,T1,Log,hi"},
        {"row keys", [] { return std::make_shared<Tarnwick::ProviderTriggerData>(); }, "GameData/TriggerData - Spades",
         "name,eventName,condition,targetValue,valueKey,limit", "kept,GameWon,,1,,0"},
        {"typed records", [] { return std::make_shared<Tarnwick::ProviderUnlockableCosmeticsData>(); },
         std::string(Tarnwick::ProviderUnlockableCosmeticsData::FileName), "name,configKey,fallbackDataIndex",
         "kept,a,1"},
    };
    std::string randomBytes;
    // With a fixed seed the junk is the same on every run, so a failing case can be repeated. The
    // multiplication wraps at 32 bits, which is well defined for unsigned values, and each step
    // gives its top byte.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1664525u + 1013904223u;
        randomBytes += static_cast<char>(seed >> 24);
    }

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.label);
        const struct {
            const char* label;
            std::string text;
            std::int32_t line;  // -1: wherever the junk first shows
        } damages[] = {
            {"random bytes", randomBytes, -1},
            // A file emptied, or never written: no header, so no row, and no place in it.
            {"empty", "", 0},
            {"only white space", " \r\n\n\t", 0},
            {"a row with a cell past the last column", kind.header + "\n" + kind.row + ",,x\n", 2},
            // The stray quote makes the whole header one cell for the grid tables; the record tables
            // split it anyway, and then their rows have no name.
            {"a broken header", "\"" + kind.header + "\n" + kind.row + "\n", kind.label == std::string("typed records") ? 2 : 1},
        };
        for (const auto& damage : damages) {
            SCOPED_TRACE(damage.label);
            const auto provider = kind.make();
            // Kinds that read several files need the others present, or each missing one would add
            // a failure of its own. Going through std::string makes the comparison one of text,
            // not of pointers.
            if (kind.label != std::string("typed records"))
                for (const auto& path : kind.label == std::string("row keys") ? Tarnwick::ProviderTriggerData::fileNames
                                                                               : Tarnwick::ProviderEventActionData::fileNames)
                    folder.Write(path, kind.header + "\n");
            // Comes after the header-only tables, since the damaged file is among them and would
            // otherwise be overwritten.
            folder.Write(kind.path, damage.text);

            auto debug = std::make_shared<RecordingDebug>();
            Tarnwick::GameData gameData(debug);
            const auto result = RunToEnd(loop, gameData.Load({provider}));
            ASSERT_EQ(result.failures.size(), 1u);
            EXPECT_EQ(result.failures[0].path, kind.path);
            // Where random bytes first go wrong depends on the kind of reader, so for them any
            // real line number will do.
            if (damage.line >= 0)
                EXPECT_EQ(result.failures[0].line, damage.line) << result.failures[0].Describe();
            else
                EXPECT_GT(result.failures[0].line, 0) << result.failures[0].Describe();
            // With no line to point at, the message has to speak of the table as a whole.
            if (damage.line == 0) {
                EXPECT_THAT(result.failures[0].message, HasSubstr("The table"));
            }
            EXPECT_TRUE(gameData.GetAll().empty());
            // One failure, one logged error: nothing is reported twice. GetAll above adds no error
            // of its own.
            EXPECT_EQ(debug->Errors().size(), 1u);
        }

        // The same table undamaged loads.
        folder.Write(kind.path, kind.header + "\n" + kind.row + "\n");
        // A fresh registry and provider show that the single row comes from this table; the kind's
        // other files still hold only their headers from the loop above.
        Tarnwick::GameData gameData(std::make_shared<RecordingDebug>());
        const auto result = RunToEnd(loop, gameData.Load({kind.make()}));
        EXPECT_TRUE(result.failures.empty());
        EXPECT_EQ(gameData.GetAll().size(), 1u);
    }
}

// A table cut off in the middle of a line, or a line typed short, is read as far as it goes: a
// line-walking table reads the cells the line lacks as empty and a record table leaves their
// members as constructed, while a row-key table fails where it reads a cell that the line lacks.
// What loads that way is logged once per table, with its path and its first short line.
TEST_F(ProvidersTest, ShortLinesAreReadAsFarAsTheyGoAndLoggedOncePerTable) {
    WriteEmptyTables<Tarnwick::ProviderEventActionData>();
    folder.Write("GameData/EventActions - Singles - Spades",
                 "name,trigger,action,content\nkept,T1,Log,hi\n\nshort,T2\nalso,T3,Log\n,,\n");
    folder.Write(std::string(Tarnwick::ProviderUnlockableCosmeticsData::FileName),
                 "name,configKey,fallbackDataIndex\nkept,a,1\nshort,b\n");
    WriteEmptyTables<Tarnwick::ProviderTriggerData>("name,eventName,condition,targetValue,valueKey,limit");
    folder.Write("GameData/TriggerData - Spades",
                 "name,eventName,condition,targetValue,valueKey,limit\nkept,GameWon,,1,,0\ncut,GameWon\n");

    // Must exist before the load. The notes about short lines are looked for in this captured log,
    // not in the logger given to the registry.
    RuntimeTest::LogCapture log;
    auto debug = std::make_shared<RecordingDebug>();
    Tarnwick::GameData gameData(debug);
    const auto result = RunToEnd(loop, gameData.Load({std::make_shared<Tarnwick::ProviderEventActionData>(),
                                                      std::make_shared<Tarnwick::ProviderUnlockableCosmeticsData>(),
                                                      std::make_shared<Tarnwick::ProviderTriggerData>()}));

    const auto shortRow = gameData.GetData<Tarnwick::EventActionData>("short");
    ASSERT_NE(shortRow, nullptr);
    EXPECT_EQ(shortRow->trigger, "T2");
    // The line ends before its action cell, and an empty action adds nothing to the row.
    EXPECT_TRUE(shortRow->actions.empty());
    ASSERT_NE(gameData.GetData<Tarnwick::EventActionData>("also"), nullptr);
    const auto cosmetics =
        gameData.GetData<Tarnwick::Spades::GameCosmetics::UnlockableCosmeticsParameters>("short");
    ASSERT_NE(cosmetics, nullptr);
    EXPECT_EQ(cosmetics->configKey, "b");
    // Compared with a freshly constructed object, so the check holds whatever the default value
    // is.
    EXPECT_EQ(cosmetics->fallbackDataIndex, Tarnwick::Spades::GameCosmetics::UnlockableCosmeticsParameters{}.fallbackDataIndex);

    // Short lines are no failure for the other two providers; only the row-key table ends up here.
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].path, "GameData/TriggerData - Spades");
    EXPECT_EQ(result.failures[0].line, 3);
    EXPECT_EQ(result.failures[0].column, 3);
    // The good line above the cut one is lost with it, because the table fails as a whole.
    EXPECT_EQ(gameData.GetData<Tarnwick::TriggerData>("kept"), nullptr);

    // Two notes for three tables with short lines: the trigger table did not load, so it appears
    // as a failure and not here.
    EXPECT_EQ(log.Count("GameData table ["), 2) << log.Dump();
    EXPECT_EQ(log.Count("GameData table [GameData/EventActions - Singles - Spades] line 4 has 2 of its header's 4 "
                        "cells: the cells it lacks read as empty (2 lines are short)"),
              1)
        << log.Dump();
    EXPECT_EQ(log.Count(std::string("GameData table [") + std::string(Tarnwick::ProviderUnlockableCosmeticsData::FileName) +
                        "] line 3 has 2 of its header's 3 cells: the members of the columns it lacks keep their defaults"),
              1)
        << log.Dump();
}

}  // namespace
