/*
 * Tests the store of saved Spades games against a recording key-value store and log. Most tests
 * follow one cycle: start a store, change saves in memory, end the frame so that the queued write
 * goes out, then start another store on the same data to see what a restart would find. Two
 * sources meet here, the player's own entry under `Key` and a shared JSON resource in the
 * streaming folder, and the local one wins when both have a name. The rest covers entries that
 * can't be read and saves that can't be serialised.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "savedgames/SavedGamesTestSupport.h"
#include "runtime/json/JsonError.h"
#include "runtime/json/JsonSerializer.h"

using namespace SavedGamesTest;
using Tarnwick::Spades::SavedGame;
using Tarnwick::Spades::SpadesVisualizedSaveLoad;
using Level = RecordingDebug::Level;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

const std::string Key(SpadesVisualizedSaveLoad::SaveKey);
const std::string Backup(SpadesVisualizedSaveLoad::UnreadableBackupKey);

// Both times are exact binary fractions (312.5 and 1800.25), so they survive the trip through JSON
// text and whole records can be compared with ==.
SavedGame Sample(std::string guid = "game-1") {
    return SavedGame{SampleFrame(), {"You", "Hard-1", "Easy-2", "Hard-3"}, {"Hard-1", "Easy-2", "Hard-3"},
                     std::move(guid), 312.5f, 1800.25f};
}

SavedGame SaveSample(SpadesVisualizedSaveLoad& saves, std::string_view name, const SavedGame& game = Sample()) {
    return saves.Save(game.savedFrame, game.playerNames, name, game.guid, game.activeGameTime, game.realGameTime,
                      game.aiProfileGroup);
}

class SavedGames : public ::testing::Test, protected SavedGamesFixture {
protected:
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a store started afterwards reads it.
    void WriteSharedResource(const std::string& text) {
        std::ofstream(StreamingFolder() / "sharedSavedGames.json") << text;
    }
    // Uses the store's own writer, so a test can plant an entry or a resource in the stored form
    // without making a save. A name given twice keeps its last game.
    std::string SharedText(std::initializer_list<std::pair<std::string, SavedGame>> saves) {
        SpadesVisualizedSaveLoad::SavedGameMap map;
        for (const auto& [name, game] : saves) map.insert_or_assign(name, game);
        return SpadesVisualizedSaveLoad::ToStoredText(map);
    }
};

}  // namespace

TEST_F(SavedGames, ASaveComesBackAfterARestartInTheStoredForm) {
    auto saves = StartedStore();
    const SavedGame stored = SaveSample(*saves, "recoverySlot");
    EXPECT_EQ(stored, Sample());
    EXPECT_FALSE(store->HasKey(Key)) << "the write waits for the end of the frame";
    EndFrame();

    // Every member is written, the suits as numbers: a diamond has "suit":0 and seat 0 has "seat":0.
    const std::string text = store->GetString(Key);
    EXPECT_THAT(text, HasSubstr(R"({"rank":2,"suit":0})"));
    EXPECT_THAT(text, HasSubstr(R"("seat":0,)"));
    EXPECT_THAT(text, HasSubstr(R"("spadesBroken":true)"));
    // The local entry is compact JSON on a single line.
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // Only the stored text links this second store to the first, as after a restart of the app.
    auto restarted = StartedStore();
    SavedGame loaded;
    ASSERT_TRUE(restarted->TryLoad("recoverySlot", loaded));
    EXPECT_EQ(loaded, Sample());
    EXPECT_TRUE(restarted->IsLocalSave("recoverySlot"));
    EXPECT_THAT(debug->Find(Level::Log, "loading key: recoverySlot. frame: {"), testing::SizeIs(1));
}

TEST_F(SavedGames, TheLatestSaveOfTheFrameIsWhatIsStored) {
    auto saves = StartedStore();
    SaveSample(*saves, "recoverySlot", Sample("first"));
    SaveSample(*saves, "recoverySlot", Sample("second"));
    SaveSample(*saves, "replayRoundSaveKey", Sample("third"));
    // One frame end for three saves: the write must carry the map as the last save left it, so two
    // names remain and recoverySlot holds "second".
    EndFrame();
    const auto stored = SpadesVisualizedSaveLoad::FromStoredText(store->GetString(Key));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at("recoverySlot").guid, "second");
    EXPECT_EQ(stored.at("replayRoundSaveKey").guid, "third");
}

TEST_F(SavedGames, ANameStoredNowhereLoadsAnEmptyRecord) {
    auto saves = StartedStore();
    // Starts from a filled record to show that a failed load resets the output and doesn't leave
    // the caller's old values in it.
    SavedGame out = Sample();
    EXPECT_FALSE(saves->TryLoad("recoverySlot", out));
    EXPECT_EQ(out, SavedGame{});
    EXPECT_THAT(debug->Find(Level::Log, "try loading key: recoverySlot returns false. frame: "), testing::SizeIs(1));
}

TEST_F(SavedGames, LocalSavesWinOverSharedOnesAndSharedOnesCannotBeDeleted) {
    WriteSharedResource(SharedText({{"tutorial", Sample("shared-tutorial")}, {"endgame", Sample("shared-endgame")}}));
    auto saves = StartedStore();
    SaveSample(*saves, "endgame", Sample("local-endgame"));
    SaveSample(*saves, "recoverySlot", Sample("local-recovery"));

    SavedGame out;
    ASSERT_TRUE(saves->TryLoad("endgame", out));
    EXPECT_EQ(out.guid, "local-endgame");
    // The shared names come first, then the names that are only local. The name endgame is in both
    // sources but is listed once, at its shared place.
    EXPECT_THAT(saves->GetAllSavedNames(), ElementsAre("tutorial", "endgame", "recoverySlot"));
    EXPECT_FALSE(saves->IsLocalSave("tutorial"));

    saves->DeleteSave("tutorial");
    ASSERT_TRUE(saves->TryLoad("tutorial", out));
    EXPECT_EQ(out.guid, "shared-tutorial");

    // The wipe reaches the local saves only, so endgame falls back to the shared record that the
    // local one had hidden.
    saves->DestroyAllSaves();
    EXPECT_FALSE(store->HasKey(Key)) << "removed at once";
    ASSERT_TRUE(saves->TryLoad("endgame", out));
    EXPECT_EQ(out.guid, "shared-endgame");
    EXPECT_THAT(saves->GetAllSavedNames(), ElementsAre("tutorial", "endgame"));
}

TEST_F(SavedGames, DeletedAndWipedSavesStayGoneAfterTheFrame) {
    auto saves = StartedStore();
    SaveSample(*saves, "recoverySlot");
    SaveSample(*saves, "defaultGameSaveKey");
    EndFrame();
    saves->DeleteSave("recoverySlot");
    EndFrame();
    // Each check starts a store of its own, so it sees what was stored and not what `saves` still
    // has in memory.
    EXPECT_FALSE(StartedStore()->IsLocalSave("recoverySlot"));
    EXPECT_TRUE(StartedStore()->IsLocalSave("defaultGameSaveKey"));

    // A save and a wipe in one frame: the queued map must not bring the saves back at its end.
    SaveSample(*saves, "recoverySlot");
    saves->DestroyAllSaves();
    EndFrame();
    EXPECT_THAT(StartedStore()->GetAllSavedNames(), IsEmpty());
}

// An entry that cannot be read is kept apart before the first save replaces it, and said so.
TEST_F(SavedGames, AnUnreadableEntryIsKeptUnderTheBackupKeyAndNeverOverwritten) {
    struct Case {
        const char* name;
        Runtime::KeyValue entry;
    };
    // The cases fail at different depths: text cut off in the middle, valid JSON of the wrong
    // shape, a guid that is a number, and an entry that isn't text.
    const std::vector<Case> cases{
        {"malformed text", std::string(R"({"recoverySlot":{"savedFrame":)")},
        {"not a map of saved games", std::string(R"([1,2,3])")},
        {"a member of the wrong type", std::string(R"({"recoverySlot":{"guid":7}})")},
        {"not a text at all", Runtime::KeyValue(std::in_place_index<0>, 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. A backup left by the case before would push this one to a
        // numbered key, and old log lines would spoil the counts.
        store->DeleteAll();
        debug->lines.clear();
        store->Set(Key, c.entry);
        // Taken after the entry is planted, so any growth comes from the start-up itself.
        const int durableSaves = store->SaveCount();

        auto saves = StartedStore();
        EXPECT_THAT(saves->GetAllSavedNames(), IsEmpty());
        EXPECT_EQ(store->Find(Backup), c.entry);
        EXPECT_GT(store->SaveCount(), durableSaves) << "the backup is made durable at once";
        const auto errors = debug->Find(Level::Error, "Saved game exception! We lost a saved game :(\nMessage: ");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0].text, HasSubstr(Backup));
        EXPECT_EQ(errors[0].category, "Save/Load");
        EXPECT_EQ(store->Find(Key), c.entry) << "the entry itself stays until the next save";

        // This save replaces the unreadable entry, so from here on the backup is the only copy of
        // it.
        SaveSample(*saves, "recoverySlot");
        EndFrame();
        EXPECT_EQ(store->Find(Backup), c.entry);
        EXPECT_THAT(debug->Find(Level::Warning, Backup), testing::SizeIs(1));
        EXPECT_TRUE(StartedStore()->IsLocalSave("recoverySlot"));
    }
}

TEST_F(SavedGames, ASecondUnreadableEntryIsKeptBesideTheFirst) {
    store->SetString(Key, "first garbage");
    // Starting the store is enough to put the entry aside; the store itself isn't needed.
    StartedStore();
    store->SetString(Key, "second garbage");
    StartedStore();
    // The third start meets a text that is already kept under the plain backup key, so it adds no
    // further key.
    store->SetString(Key, "first garbage");
    StartedStore();
    EXPECT_EQ(store->GetString(Backup), "first garbage");
    EXPECT_EQ(store->GetString(Backup + ".2"), "second garbage");
    EXPECT_FALSE(store->HasKey(Backup + ".3")) << "the same text is kept once";
}

TEST_F(SavedGames, NullOrBlankEntriesAreEmptyAndNotUnreadable) {
    for (const char* text : {"null", "", "  \n"}) {
        SCOPED_TRACE(text);
        store->SetString(Key, text);
        EXPECT_THAT(StartedStore()->GetAllSavedNames(), IsEmpty());
        EXPECT_FALSE(store->HasKey(Backup));
        // The log isn't cleared between the texts, so a zero here covers the earlier ones too.
        EXPECT_EQ(debug->Count(Level::Error), 0u);
    }
}

TEST_F(SavedGames, AnUnreadableSharedResourceLeavesTheLocalSaves) {
    WriteSharedResource("{ this is not json");
    store->SetString(Key, SharedText({{"recoverySlot", Sample()}}));
    auto saves = StartedStore();
    EXPECT_THAT(saves->GetAllSavedNames(), ElementsAre("recoverySlot"));
    EXPECT_EQ(debug->Count(Level::Exception), 1u);
    EXPECT_FALSE(store->HasKey(Backup)) << "the shipped file is not the player's data";
}

TEST_F(SavedGames, ASaveThatCannotBeSerialisedLeavesTheStoreAsItWas) {
    auto saves = StartedStore();
    SaveSample(*saves, "recoverySlot", Sample("good"));
    SavedGame broken = Sample("broken");
    broken.playerNames[0] = "\xff\xfe";  // not UTF-8
    // One throw for a name that exists and one for a new name. The first must not replace the good
    // record and the second must not leave its name behind, since all saves are written as one
    // text and a broken record in the map would spoil the later writes.
    EXPECT_THROW(SaveSample(*saves, "recoverySlot", broken), Runtime::JsonError);
    EXPECT_THROW(SaveSample(*saves, "other", broken), Runtime::JsonError);
    EXPECT_THAT(debug->Find(Level::Error, "Error during JSON serialization during saving: "), testing::SizeIs(2));

    SavedGame out;
    ASSERT_TRUE(saves->TryLoad("recoverySlot", out));
    EXPECT_EQ(out.guid, "good");
    EXPECT_FALSE(saves->IsLocalSave("other"));
    // Later saves still reach the store.
    SaveSample(*saves, "defaultGameSaveKey");
    EndFrame();
    EXPECT_THAT(StartedStore()->GetAllSavedNames(), ElementsAre("recoverySlot", "defaultGameSaveKey"));
}

TEST_F(SavedGames, InitializeLoadsOnceAndCallsMeanwhileShareTheLoad) {
    store->SetString(Key, SharedText({{"recoverySlot", Sample()}}));
    SpadesVisualizedSaveLoad saves;
    SavedGame out;
    // Before Initialize both loading and saving throw, so a caller can't take a store that isn't
    // loaded for an empty one.
    EXPECT_THROW(saves.TryLoad("recoverySlot", out), std::logic_error);
    EXPECT_THROW(SaveSample(saves, "recoverySlot"), std::logic_error);
    const auto first = saves.Initialize();
    const auto second = saves.Initialize();
    EXPECT_FALSE(first.IsCompleted()) << "the parse runs on a worker";
    // Only the first task is awaited; the second is complete with it because both calls wait for
    // the same load.
    Await(first);
    EXPECT_TRUE(second.IsCompleted());

    saves.DeleteSave("recoverySlot");
    Await(saves.Initialize());
    EXPECT_FALSE(saves.IsLocalSave("recoverySlot")) << "a later call loads nothing again";
}

TEST_F(SavedGames, AnExportRefreshesTheShippedResource) {
    auto saves = StartedStore();
    saves->ExportToShared("tutorial", Sample("exported"));
    SavedGame out;
    ASSERT_TRUE(saves->TryLoad("tutorial", out));
    EXPECT_FALSE(saves->IsLocalSave("tutorial"));

    std::ifstream file(StreamingFolder() / "sharedSavedGames.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    // Unlike the local entry, the exported file ends with a line break.
    EXPECT_EQ(text.back(), '\n');
    // A new store can know the export only from the file.
    ASSERT_TRUE(StartedStore()->TryLoad("tutorial", out));
    EXPECT_EQ(out.guid, "exported");
}
