/*
 * Checks how hands are kept per deck, as one JSON table under a single store key, and how they are
 * taken over from an older folder with one file per deck. Whatever a test wants loaded must be in
 * the store or folder before Start, because loading and migration happen in Initialize. Store and
 * folder outlive the storage object, so a second Start acts as a restart. Results are compared
 * both as cards and as exact stored text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DailyDealTestSupport.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"

namespace DailyDealTests {
namespace {

using Tarnwick::DailyDealPlayerHandStorage;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;
using Level = TestSupport::RecordingDebug::Level;

class DailyDealPlayerHandStorageTest : public ::testing::Test {
protected:
    // Replaces the storage with a new one over the same store and folder and waits for its
    // loading. The old object is destroyed here, so a reference from an earlier Start must not be
    // used after a second call.
    DailyDealPlayerHandStorage& Start() {
        storage = std::make_unique<DailyDealPlayerHandStorage>(legacy);
        world.Await(storage->Initialize());
        return *storage;
    }

    DailyDealWorld world;
    std::filesystem::path legacy = world.folder / "DailyDealPlayerHandData";
    std::unique_ptr<DailyDealPlayerHandStorage> storage;
};

TEST_F(DailyDealPlayerHandStorageTest, HandsAreStoredInTheirExactFormWithDiamondsWithoutASuit) {
    // A marker of 1 makes Initialize skip the older folder, so this test depends on the store
    // alone.
    world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
    auto& hands = Start();
    std::vector<Card> hand{Card(14, Suit::Spade), Card(2, Suit::Diamond), Card(12, Suit::Heart)};
    world.Await(hands.Save("DailyDealDeck_2024-05-03", hand));
    hand.clear();  // the stored copy is the storage's own

    EXPECT_EQ(world.store->GetString("DailyDealPlayerHandDataKey"),
              "{\"DailyDealDeck_2024-05-03\":[{\"rank\":14,\"suit\":\"Spade\"},{\"rank\":2},"
              "{\"rank\":12,\"suit\":\"Heart\"}]}");
    // The diamond was written as {"rank":2} without a suit, so reading must turn a missing suit
    // back into Suit::Diamond.
    auto& restarted = Start();
    EXPECT_EQ(restarted.TryGetHand("DailyDealDeck_2024-05-03"),
              (std::vector<Card>{Card(14, Suit::Spade), Card(2, Suit::Diamond), Card(12, Suit::Heart)}));
}

TEST_F(DailyDealPlayerHandStorageTest, AnUnknownDeckGivesAnEmptyHandAndAddsNothing) {
    auto& hands = Start();
    EXPECT_TRUE(hands.TryGetHand("DailyDealDeck_2024-05-04").empty());
    // A lookup must not insert its key, or a later save would store an empty hand for that deck.
    EXPECT_TRUE(hands.Hands().empty());
    EXPECT_EQ(world.debug->Find(Level::Log, "could not find player hand for key: DailyDealDeck_2024-05-04").size(), 1u);
}

TEST_F(DailyDealPlayerHandStorageTest, TheOlderFilesAreTakenOverOnceAndLeftInPlace) {
    world.folder.Write("DailyDealPlayerHandData/DailyDealDeck_2024-04-01.json", "[{\"rank\":3},{\"rank\":9,\"suit\":\"Club\"}]");
    world.folder.Write("DailyDealPlayerHandData/DailyDealDeck_2024-04-02.json", "[{\"rank\":14,\"suit\":\"Spade\"}]");
    world.folder.Write("DailyDealPlayerHandData/DailyDealDeck_2024-04-03.json", "[{\"rank\":");  // damaged
    world.folder.Write("DailyDealPlayerHandData/notes.txt", "[]");
    // A hand already in the newer layout is the later one.
    world.store->SetString("DailyDealPlayerHandDataKey", "{\"DailyDealDeck_2024-04-02\":[{\"rank\":5}]}");

    // Of the four files, 04-01 is new and is added, 04-02 loses to the stored rank 5, 04-03 is cut
    // off and yields one error, and the .txt file is passed over. That leaves two hands.
    auto& hands = Start();

    // The marker is set although one file failed, so a damaged file does not make later starts
    // migrate again.
    EXPECT_EQ(world.store->GetInt("DailyDealPlayerHandDataMigratedKey"), 1);
    EXPECT_EQ(world.store->GetString("DailyDealPlayerHandDataKey"),
              "{\"DailyDealDeck_2024-04-01\":[{\"rank\":3},{\"rank\":9,\"suit\":\"Club\"}],"
              "\"DailyDealDeck_2024-04-02\":[{\"rank\":5}]}");
    EXPECT_EQ(hands.TryGetHand("DailyDealDeck_2024-04-01"),
              (std::vector<Card>{Card(3, Suit::Diamond), Card(9, Suit::Club)}));
    EXPECT_EQ(hands.Hands().size(), 2u);
    EXPECT_EQ(world.debug->Find(Level::Error, "DailyDealDeck_2024-04-03.json").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(legacy / "DailyDealDeck_2024-04-01.json"));

    // Once migrated, the files are not read again.
    std::filesystem::remove_all(legacy);
    world.folder.Write("DailyDealPlayerHandData/DailyDealDeck_2024-04-09.json", "[{\"rank\":4}]");
    // Had the folder been read again, the 04-09 file would make this three hands.
    EXPECT_EQ(Start().Hands().size(), 2u);
}

TEST_F(DailyDealPlayerHandStorageTest, WithoutTheOlderFolderTheMigrationWaitsForTheNextStart) {
    Start();
    EXPECT_EQ(world.debug->Find(Level::Warning, "No data found at path: " + legacy.string() +
                                                    " so there was no data to migrate").size(), 1u);
    // The marker stays unset when the folder is missing; setting it here would shut out a folder
    // that appears later.
    EXPECT_FALSE(world.store->HasKey("DailyDealPlayerHandDataMigratedKey"));
    world.folder.Write("DailyDealPlayerHandData/DailyDealDeck_2024-04-01.json", "[{\"rank\":3}]");
    EXPECT_EQ(Start().Hands().size(), 1u);
    EXPECT_EQ(world.store->GetInt("DailyDealPlayerHandDataMigratedKey"), 1);
}

TEST_F(DailyDealPlayerHandStorageTest, AnUnreadableStoredTextIsKeptAsideAndSurvivesTheNextSave) {
    world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
    const std::string bad = "{\"DailyDealDeck_2024-04-01\":[{\"rank\":\"ace\"}]}";
    world.store->SetString("DailyDealPlayerHandDataKey", bad);

    auto& hands = Start();

    EXPECT_TRUE(hands.Hands().empty());
    EXPECT_EQ(world.store->GetString("DailyDealPlayerHandDataKey.unreadable"), bad);
    ASSERT_EQ(world.debug->Errors().size(), 1u);
    EXPECT_NE(world.debug->Errors()[0].text.find("DailyDealPlayerHandDataKey.unreadable"), std::string::npos);
    world.Await(hands.Save("DailyDealDeck_2024-05-03", {Card(2, Suit::Club)}));
    EXPECT_EQ(world.store->GetString("DailyDealPlayerHandDataKey.unreadable"), bad);
}

TEST_F(DailyDealPlayerHandStorageTest, OverlappingSavesEndWithTheTableOfTheLastCall) {
    world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
    auto& hands = Start();
    auto first = hands.Save("DailyDealDeck_2024-05-01", {Card(2, Suit::Club)});
    // The second save starts before the first is awaited. Both hands belong in the final text; if
    // the first call's table were written last, the 05-02 hand would be missing.
    auto second = hands.Save("DailyDealDeck_2024-05-02", {Card(3, Suit::Club)});
    world.Await(first);
    world.Await(second);
    EXPECT_EQ(world.store->GetString("DailyDealPlayerHandDataKey"),
              "{\"DailyDealDeck_2024-05-01\":[{\"rank\":2,\"suit\":\"Club\"}],"
              "\"DailyDealDeck_2024-05-02\":[{\"rank\":3,\"suit\":\"Club\"}]}");
}

}  // namespace
}  // namespace DailyDealTests
