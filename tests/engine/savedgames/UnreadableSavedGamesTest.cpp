/*
 * Puts a series of corrupted JSON texts in place of the saved games and runs a short session on
 * each. The start must find no saves, keep the text under the backup key and log one error; a new
 * save must then survive a restart. The texts come from a JSON test helper that varies one
 * template.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "savedgames/SavedGamesTestSupport.h"
#include "tests/runtime/json/CorruptJsonTexts.h"

using namespace SavedGamesTest;
using Tarnwick::Spades::SavedGame;
using Tarnwick::Spades::SpadesVisualizedSaveLoad;
using Level = RecordingDebug::Level;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

const std::string Key(SpadesVisualizedSaveLoad::SaveKey);
const std::string Backup(SpadesVisualizedSaveLoad::UnreadableBackupKey);

class UnreadableSavedGames : public ::testing::Test, protected SavedGamesFixture {};

// A fault of the stored text, whatever the JSON library makes of it, must leave a store that starts:
// one that failed to start would refuse every save of the session.
TEST_F(UnreadableSavedGames, EveryFaultOfTheStoredTextIsKeptAsideAndTheSessionSavesAgain) {
    const auto cases =
        JsonTestTexts::CorruptVariantsOf(R"({"recoverySlot":{"guid":"g","savedFrame":{"round":$INT}}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A backup left by the variant before would send this one to the `.2` key, which the last
        // check rules out.
        store->DeleteAll();
        debug->lines.clear();
        store->SetString(Key, c.text);

        auto saves = StartedStore();
        EXPECT_THAT(saves->GetAllSavedNames(), IsEmpty());
        EXPECT_EQ(store->GetString(Backup), c.text);
        const auto errors = debug->Find(Level::Error, "Saved game exception! We lost a saved game :(\nMessage: ");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0].text, HasSubstr("Message: " + Key + ": "));

        const SavedGame game{SampleFrame(), {"You", "A", "B", "C"}, {"A", "B", "C"}, "game-1", 10.5f, 20.25f};
        saves->Save(game.savedFrame, game.playerNames, "recoverySlot", game.guid, game.activeGameTime,
                    game.realGameTime, game.aiProfileGroup);
        EndFrame();

        SavedGame loaded;
        ASSERT_TRUE(StartedStore()->TryLoad("recoverySlot", loaded));
        EXPECT_EQ(loaded, game);
        // The new save has replaced the entry by now, so the backup must still hold the old text
        // unchanged.
        EXPECT_EQ(store->GetString(Backup), c.text);
        EXPECT_FALSE(store->HasKey(Backup + ".2"));
    }
}

}  // namespace
