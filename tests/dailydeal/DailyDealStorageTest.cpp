/*
 * Covers the two storages behind the daily deal: the table of game records, kept as one JSON text
 * under a single store key, and the stamp counts, kept as one small file per month. Both treat
 * data that cannot be read alike: it loads as empty or zero, one error is logged, and a copy is
 * put aside under the suffix .unreadable before a later save can replace it. Tests save or plant
 * raw text, load it and compare exact contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DailyDealTestSupport.h"
#include "dailydeal/CalendarStampDataStorage.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "runtime/io/Files.h"

namespace DailyDealTests {
namespace {

using Tarnwick::DailyDealGameData;
using Tarnwick::DailyDealPrefsStorage;
using Tarnwick::DayState;
using Level = TestSupport::RecordingDebug::Level;

// Makes a record for a single-digit day of May 2024: the id is built with a fixed 0, so 10 would
// give 2024-05-010. Members not set here keep their defaults.
DailyDealGameData Record(int day) {
    DailyDealGameData record;
    record.dateTime = Runtime::DateTime(2024, 5, day, 0, 0, 0, Runtime::DateTimeKind::Local);
    record.gameId = "2024-05-0" + std::to_string(day);
    record.gameDeckId = "DailyDealDeck_" + record.gameId;
    record.evaluationEventName = "PostAnnouncementBidMet";
    return record;
}

class DailyDealPrefsStorageTest : public ::testing::Test {
protected:
    DailyDealPrefsStorage::Table Load() { return world.Await(storage.Load()); }

    DailyDealWorld world;
    DailyDealPrefsStorage storage;
};

TEST_F(DailyDealPrefsStorageTest, TheStoredTableHasItsExactFormAndReadsBackEqual) {
    DailyDealGameData atDefaults = Record(1);  // regular stamp, not completed, no attempts: left out
    atDefaults.bidTarget = 7;
    DailyDealGameData unset = Record(2);
    unset.dayState = DayState::PresentDayNotStamped;
    unset.bidTarget = DailyDealGameData::UnsetBidTarget;
    unset.attempts = 2;
    DailyDealGameData won = Record(3);
    won.dayState = DayState::NotEligibleJeweledStamp;
    won.completionStatus = true;
    won.bidTarget = 9;
    won.attempts = 1;
    const DailyDealPrefsStorage::Table table{{atDefaults.gameId, atDefaults}, {unset.gameId, unset}, {won.gameId, won}};

    // Some members at their defaults are left out of the text: the first record has no dayState,
    // completionStatus or attempts, the second no completionStatus. The unset bid target is stored
    // as the number -2147483648, which keeps it distinct from 0.
    storage.Save(table);

    EXPECT_EQ(world.store->GetString("AllDailyDealGameData"),
              "{\"2024-05-01\":{\"dateTime\":\"2024-05-01T00:00:00+01:00\",\"gameId\":\"2024-05-01\","
              "\"gameDeckId\":\"DailyDealDeck_2024-05-01\",\"evaluationEventName\":\"PostAnnouncementBidMet\","
              "\"bidTarget\":7},"
              "\"2024-05-02\":{\"dateTime\":\"2024-05-02T00:00:00+01:00\",\"dayState\":\"PresentDayNotStamped\","
              "\"gameId\":\"2024-05-02\",\"gameDeckId\":\"DailyDealDeck_2024-05-02\","
              "\"evaluationEventName\":\"PostAnnouncementBidMet\",\"bidTarget\":-2147483648,\"attempts\":2},"
              "\"2024-05-03\":{\"dateTime\":\"2024-05-03T00:00:00+01:00\",\"dayState\":\"NotEligibleJeweledStamp\","
              "\"gameId\":\"2024-05-03\",\"gameDeckId\":\"DailyDealDeck_2024-05-03\",\"completionStatus\":true,"
              "\"evaluationEventName\":\"PostAnnouncementBidMet\",\"bidTarget\":9,\"attempts\":1}}");
    EXPECT_EQ(Load(), table);
    EXPECT_EQ(world.debug->Errors().size(), 0u);
}

TEST_F(DailyDealPrefsStorageTest, NothingStoredGivesNoRecordsAndLogsNothing) {
    EXPECT_TRUE(Load().empty());
    EXPECT_TRUE(world.debug->lines.empty());
}

TEST_F(DailyDealPrefsStorageTest, ReadsEitherNameOfThePastStateAndIgnoresUnknownMembers) {
    world.store->SetString("AllDailyDealGameData",
                           "{\"2024-05-01\":{\"dayState\":\"Default\",\"gameId\":\"2024-05-01\",\"extra\":1},"
                           "\"2024-05-02\":{\"dayState\":\"pasteligible\",\"gameId\":\"2024-05-02\"},"
                           "\"2024-05-04\":{\"dayState\":5,\"gameId\":\"2024-05-04\"}}");
    // dayState is accepted as a name, also in lower case, or as a number: 5 reads as
    // FutureNotEligible. A missing bidTarget becomes 0, not UnsetBidTarget.
    const auto table = Load();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at("2024-05-01").dayState, DayState::PastEligible);
    EXPECT_EQ(table.at("2024-05-02").dayState, DayState::PastEligible);
    EXPECT_EQ(table.at("2024-05-04").dayState, DayState::FutureNotEligible);
    EXPECT_EQ(table.at("2024-05-01").bidTarget, 0);
}

// The history must survive a text the game cannot read: the next save would otherwise write an empty
// table over the only copy.
TEST_F(DailyDealPrefsStorageTest, AnUnreadableTableIsKeptAsideAndTheNextSaveLeavesItThere) {
    // Four ways to fail: text cut off, an array instead of an object, a state number without a
    // member, and a word where a number belongs. A single bad member is enough to reject the
    // table.
    for (const std::string bad : {"{\"2024-05-01\":", "[1,2]", "{\"2024-05-01\":{\"dayState\":42}}",
                                  "{\"2024-05-01\":{\"bidTarget\":\"high\"}}"}) {
        SCOPED_TRACE(bad);
        // Each pass starts with an empty store and log, so a copy or error from the pass before
        // cannot satisfy the checks.
        world.store->DeleteAll();
        world.debug->lines.clear();
        world.store->SetString("AllDailyDealGameData", bad);

        EXPECT_TRUE(Load().empty());
        EXPECT_EQ(world.store->GetString("AllDailyDealGameData.unreadable"), bad);
        ASSERT_EQ(world.debug->Errors().size(), 1u);
        EXPECT_NE(world.debug->Errors()[0].text.find("Error when trying to load 'DailyDealGameData'. "),
                  std::string::npos);
        EXPECT_NE(world.debug->Errors()[0].text.find("AllDailyDealGameData.unreadable"), std::string::npos);

        storage.Save({{"2024-05-03", Record(3)}});
        EXPECT_EQ(world.store->GetString("AllDailyDealGameData.unreadable"), bad);
    }
    world.store->DeleteAll();
    // A value of another type under the key is also kept aside, and it stays an integer.
    world.store->SetInt("AllDailyDealGameData", 3);
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(world.store->GetInt("AllDailyDealGameData.unreadable"), 3);
}

class CalendarStampDataStorageTest : public ::testing::Test {
protected:
    DailyDealWorld world;
    std::filesystem::path folder = world.folder / "CalendarStampData";
    Tarnwick::CalendarStampDataStorage storage{folder};
};

TEST_F(CalendarStampDataStorageTest, AMonthWithoutAFileCountsZeroAndTheFirstSaveMakesTheFolderAndFile) {
    EXPECT_EQ(world.Await(storage.Load("5-2024")), 0);
    // A load leaves the disk as it is; the folder appears with the first save.
    EXPECT_FALSE(std::filesystem::exists(folder));

    world.Await(storage.Save("5-2024", 1));

    EXPECT_EQ(Runtime::Files::ReadText(folder / "5-2024.json"), "1");
    // A new object has no counts in memory, so the 1 must come from the file.
    Tarnwick::CalendarStampDataStorage restarted(folder);
    EXPECT_EQ(world.Await(restarted.Load("5-2024")), 1);
    EXPECT_EQ(world.Await(restarted.Load("6-2024")), 0);
}

TEST_F(CalendarStampDataStorageTest, ALoadRightAfterASaveSeesTheNewCountAndTheFileEndsWithTheLastSave) {
    auto first = storage.Save("12-2024", 3);
    auto second = storage.Save("12-2024", 4);
    auto load = storage.Load("12-2024");
    // The task is complete before the loop is run again, so the load does not wait for the two
    // writes. Those must take effect in call order, or the file would end with 3.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Result(), 4);
    world.Await(first);
    world.Await(second);
    EXPECT_EQ(Runtime::Files::ReadText(folder / "12-2024.json"), "4");
}

// The month's next save replaces its file: one that does not read is copied aside first, or the
// stamps it counted would be gone for good.
TEST_F(CalendarStampDataStorageTest, AFileThatDoesNotReadCountsZeroAndIsKeptAsideBeforeTheNextSave) {
    const std::filesystem::path file = folder / "5-2024.json";
    const std::filesystem::path kept = folder / "5-2024.json.unreadable";
    // A number followed by text must not be read in part as 7, and 99999999999 is above the 32-bit
    // limit of 2147483647. An empty file counts as unreadable too.
    for (const std::string bad : {"\"three\"", "", "7 stamps", "99999999999"}) {
        SCOPED_TRACE(bad);
        std::filesystem::remove_all(folder);
        world.debug->lines.clear();
        world.folder.Write("CalendarStampData/5-2024.json", bad);
        // A fresh storage has to read the disk, where one used in the last pass could answer from
        // memory.
        Tarnwick::CalendarStampDataStorage started(folder);

        EXPECT_EQ(world.Await(started.Load("5-2024")), 0);
        EXPECT_EQ(RuntimeTests::TempFolder::Read(kept), bad);
        ASSERT_EQ(world.debug->Errors().size(), 1u);
        EXPECT_NE(world.debug->Errors()[0].text.find("[5-2024]"), std::string::npos);
        EXPECT_NE(world.debug->Errors()[0].text.find(kept.string()), std::string::npos);

        world.Await(started.Save("5-2024", 1));
        EXPECT_EQ(Runtime::Files::ReadText(file), "1");
        EXPECT_EQ(RuntimeTests::TempFolder::Read(kept), bad);
    }

    // A later unreadable file never replaces an earlier copy; the same bytes found again reuse theirs.
    world.folder.Write("CalendarStampData/5-2024.json", "[2]");
    // The first start finds .unreadable holding other bytes and writes .unreadable.2; the second
    // finds [2] there already and adds nothing. The month's own file stays in place, which gives
    // the three entries checked below.
    for (int start = 0; start < 2; ++start) {
        Tarnwick::CalendarStampDataStorage started(folder);
        EXPECT_EQ(world.Await(started.Load("5-2024")), 0);
    }
    EXPECT_EQ(RuntimeTests::TempFolder::Read(kept), "99999999999");
    EXPECT_EQ(RuntimeTests::TempFolder::Read(folder / "5-2024.json.unreadable.2"), "[2]");
    EXPECT_EQ(RuntimeTests::TempFolder::Entries(folder),
              (std::vector<std::string>{"5-2024.json", "5-2024.json.unreadable", "5-2024.json.unreadable.2"}));
}

}  // namespace
}  // namespace DailyDealTests
