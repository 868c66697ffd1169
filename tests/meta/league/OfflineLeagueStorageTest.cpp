/*
 * Checks that a league season survives being written to a text store and read back, and that a
 * league picks up from it where it stopped. The fixture registers its recording debug as a
 * service, then drives each asynchronous load through a frame loop until it completes. Sample
 * builds one season by hand, and the first test compares its text character for character, then
 * reads it back. The others feed hand-written, missing or broken text to the storage, and the last
 * lets two leagues share one storage to act out a restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LeagueTestSupport.h"
#include "foundation/core/JsonExtensions.h"
#include "meta/league/OfflineLeagueMockStorage.h"
#include "meta/league/OfflineLeaguePrefsStorage.h"
#include "runtime/core/FrameLoop.h"
#include "tests/foundation/support/ScopedServices.h"

namespace LeagueTests {
namespace {

class OfflineLeagueStorageTest : public ::testing::Test {
protected:
    // Runs frames until the load reports completion and only then takes the result. A load that
    // did not finish would keep this loop running forever instead of failing the test.
    StoredLeague Load(IOfflineLeagueStorage& from) {
        auto load = from.Load();
        while (!load.IsCompleted()) loop.RunFrames(1);
        return load.Result();
    }

    // The body runs after the members below are built, so storage already exists when IDebug is
    // registered.
    OfflineLeagueStorageTest() { services.container->AddService<IDebug>(world.debug); }

    LeagueWorld world;
    TestSupport::ScopedServices services;
    Runtime::FrameLoop loop;
    OfflineLeaguePrefsStorage storage;
};

StoredLeague Sample() {
    StoredLeague season;
    season.startTimeStamp = Runtime::DateTime(2026, 12, 27, 0, 0, 0, Runtime::DateTimeKind::Local);
    // The 250 milliseconds show that a fraction is written without trailing zeros, as ".25" and
    // not ".250".
    season.lastPlayerRankChange = Runtime::DateTime(2026, 12, 27, 10, 30, 0, 250, Runtime::DateTimeKind::Local);
    season.previousPlayerRank = 4;
    season.isOpen = true;
    season.currentCached = true;
    // Set to false because a season with nothing stored starts with it true, so the round trip
    // proves that false comes back.
    season.isFirstUserBegginerLeague = false;
    auto player = std::make_shared<Participant>();
    player->name = "me";
    player->displayDataName = "myAvatar";
    player->isPlayer = true;
    auto bot = std::make_shared<Participant>();
    bot->name = "Ava";
    bot->score = 5000000000LL;  // beyond 32 bits
    bot->difficulty = Difficulty::hard;
    bot->accumulationType = "instant";
    season.participants = {player, bot};
    return season;
}

TEST_F(OfflineLeagueStorageTest, TheStoredTextHasItsExactFormAndReadsBackTheSame) {
    storage.Save(Sample());
    const std::string text = world.store->GetString("Offline League");
    // Members holding zero, false or the first difficulty are left out, such as the player's score
    // of 0 and isFirstUserBegginerLeague, while non-zero defaults such as tier 1 or "missing" are
    // written. The +01:00 offset requires the local zone to be one hour ahead of UTC in December.
    EXPECT_EQ(text,
              "{\"startTimeStamp\":\"2026-12-27T00:00:00+01:00\","
              "\"lastPlayerRankChange\":\"2026-12-27T10:30:00.25+01:00\","
              "\"previousPlayerRank\":4,\"isOpen\":true,\"currentSize\":10,\"currentPromotionZone\":3,"
              "\"currentDemotionZone\":4,\"currentCached\":true,"
              "\"participants\":[{\"name\":\"me\",\"displayDataName\":\"myAvatar\",\"isPlayer\":true,\"tier\":1,"
              "\"accumulationType\":\"none\"},"
              "{\"name\":\"Ava\",\"score\":5000000000,\"displayDataName\":\"missing\",\"tier\":1,"
              "\"difficulty\":\"hard\",\"accumulationType\":\"instant\"}]}");
    EXPECT_GE(world.store->SaveCount(), 1);
    const StoredLeague read = Load(storage);
    EXPECT_EQ(read, Sample());
    EXPECT_EQ(read.startTimeStamp.Kind(), Runtime::DateTimeKind::Local);
}

TEST_F(OfflineLeagueStorageTest, AbsentMembersReadAsZeroNotAsANewRecordWouldHaveThem) {
    world.store->SetString("Offline League",
                           "{\"startTimeStamp\":\"2026-12-26T23:00:00Z\",\"participants\":[{\"name\":\"Bo\"},null]}");
    const StoredLeague read = Load(storage);
    // A new season has true here and a size of 10. Since the writer leaves out false and zero,
    // filling a gap with the new-season value would turn a saved false into true on the next load.
    EXPECT_FALSE(read.isFirstUserBegginerLeague);
    EXPECT_EQ(read.currentSize, 0);
    EXPECT_EQ(read.startTimeStamp.Kind(), Runtime::DateTimeKind::Utc);
    // The Z form stays in UTC at 23:00 on the 26th, whereas the text with an offset in the test
    // above reads back as local time.
    EXPECT_EQ(read.startTimeStamp, Runtime::DateTime(2026, 12, 26, 23, 0, 0));
    EXPECT_EQ(read.lastPlayerRankChange, Runtime::DateTime::MinValue);
    ASSERT_EQ(read.participants.size(), 1u);  // the null entry is dropped
    EXPECT_EQ(read.participants[0]->difficulty, Difficulty::easy);
    EXPECT_EQ(read.participants[0]->displayDataName, "");
    EXPECT_EQ(read.participants[0]->tier, 0);
    EXPECT_EQ(read.participants[0]->accumulationType, "");
}

TEST_F(OfflineLeagueStorageTest, NothingStoredGivesAnUnopenedBeginnerSeasonStartingNowLocally) {
    // Both storages must give the same first season. The casts give the list one element type, and
    // only the mock is allocated here, so the fixture's own storage is skipped by the delete
    // below.
    for (IOfflineLeagueStorage* source : {static_cast<IOfflineLeagueStorage*>(&storage),
                                          static_cast<IOfflineLeagueStorage*>(new OfflineLeagueMockStorage)}) {
        const StoredLeague read = Load(*source);
        EXPECT_FALSE(read.isOpen);
        EXPECT_TRUE(read.isFirstUserBegginerLeague);
        EXPECT_EQ(read.currentSize, 10);
        EXPECT_EQ(read.currentPromotionZone, 3);
        EXPECT_EQ(read.currentDemotionZone, 4);
        EXPECT_FALSE(read.currentCached);
        EXPECT_TRUE(read.participants.empty());
        EXPECT_EQ(read.startTimeStamp, world.clock->Now());
        EXPECT_EQ(read.startTimeStamp.Kind(), Runtime::DateTimeKind::Local);
        if (source != &storage) delete source;
    }
    OfflineLeagueMockStorage mock;
    mock.Save(Sample());
    EXPECT_FALSE(world.store->HasKey("Offline League"));
}

TEST_F(OfflineLeagueStorageTest, AnUnreadableSeasonIsKeptAsideAndANewOneBegins) {
    // The text breaks off inside the word true, so parsing fails as a whole and isOpen is not
    // taken from it.
    world.store->SetString("Offline League", "{\"isOpen\":tru");
    const StoredLeague read = Load(storage);
    EXPECT_TRUE(read.isFirstUserBegginerLeague);
    EXPECT_TRUE(read.participants.empty());
    // The broken text is copied unchanged to a second key, where a later save under the main key
    // does not overwrite it.
    EXPECT_EQ(world.store->GetString("Offline League.unreadable"), "{\"isOpen\":tru");
    ASSERT_EQ(world.debug->Errors().size(), 1u);
    EXPECT_NE(world.debug->Errors()[0].text.find("[Offline League] could not be read"), std::string::npos);
}

TEST_F(OfflineLeagueStorageTest, TheLeagueSavesWhatItChangesAndRestoresItOnTheNextStart) {
    auto store = std::make_shared<OfflineLeaguePrefsStorage>();
    auto league = world.MakeLeagueWith(store);
    league->Restore(Load(*store));
    league->StartLeague("me", "myAvatar");
    league->AddPlayerScore(40);
    // The test never calls Save, so whatever is read here was saved by the league itself after the
    // score changed.
    const StoredLeague saved = Load(*store);
    EXPECT_EQ(saved, league->StoredLeague());

    auto restarted = world.MakeLeagueWith(store);
    restarted->Restore(Load(*store));
    EXPECT_TRUE(restarted->IsActive());
    EXPECT_EQ(restarted->GetCurrentPlayerState().score, 40);
    EXPECT_EQ(restarted->GetCurrentTierParticipants().size(), 10u);
}

}  // namespace
}  // namespace LeagueTests
