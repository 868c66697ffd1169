/*
 * Checks the self-test that saves a structure as text, reads it back and compares the two. A
 * realistic saved game has to pass in each of the shapes the game stores. Two small types made for
 * the purpose have to fail, one because its plain text cannot be read and one because a member is
 * lost on the way. The outcome is both the returned bool and what reaches the recording debug
 * service, so the fixture registers that service before a test runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/JsonExtensions.h"
#include "table/GameController.h"
#include "table/model/SaveLoadRoundTrip.h"
#include "tests/engine/board/BoardTestSupport.h"
#include "tests/foundation/support/RecordingDebug.h"

namespace SaveLoadRoundTripTests {

// A colour that the game's texts name and plain texts number, and that reads back by name only, as
// an authored list would.
enum class Felt : std::int32_t { Green = 0, Blue = 1 };

// Has no member table; the adapter below does its reading and writing, and the defaulted
// comparison decides whether it came back the same.
struct TableLook {
    Felt felt = Felt::Green;
    bool operator==(const TableLook&) const = default;
};

// A record whose member table forgot a member: it saves, but does not come back.
struct Forgetful {
    std::int32_t kept = 0;
    std::int32_t forgotten = 0;
    bool operator==(const Forgetful&) const = default;
};

// Only the first member is listed, so {3, 4} is saved as {"kept":3} and comes back as {3, 0}.
RUNTIME_JSON_MEMBERS(Forgetful, (kept, "kept"))

}  // namespace SaveLoadRoundTripTests

// Writing depends on the profile but reading does not: text written with the Game profile can be
// read back, while text written with another profile holds a number and makes the reader throw.
template <>
struct Runtime::JsonAdapter<SaveLoadRoundTripTests::TableLook> {
    using TableLook = SaveLoadRoundTripTests::TableLook;
    static OrderedJson Write(const TableLook& value, JsonProfile profile) {
        if (profile == JsonProfile::Game) return value.felt == SaveLoadRoundTripTests::Felt::Green ? "Green" : "Blue";
        return static_cast<std::int32_t>(value.felt);
    }
    static void Read(const OrderedJson& token, TableLook& value, JsonProfile) {
        // This message is looked for in the logged exception further down, so the two have to be
        // changed together.
        if (!token.is_string()) throw JsonError("a felt is read by its name");
        // Any name other than Blue reads as Green, so an unknown name gives no error.
        value.felt = token.get<std::string>() == "Blue" ? SaveLoadRoundTripTests::Felt::Blue
                                                        : SaveLoadRoundTripTests::Felt::Green;
    }
};

namespace SaveLoadRoundTripTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::SaveLoadRoundTrip;
using Tarnwick::Spades::SavedGame;
using Tarnwick::Spades::SpadesGameBoard;
using Tarnwick::Spades::SpadesGameBoardConfig;
using Tarnwick::Spades::SpadesVisualizedSaveLoad;

class SaveLoadRoundTripTest : public ::testing::Test {
protected:
    SaveLoadRoundTripTest() { services.container->AddService<IDebug>(debug); }

    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
};

// A game stopped in its first round, with hands, bids not yet made (-1) and a rules record of its own.
SavedGame GameInProgress() {
    // The board is used for a valid frame and config; the hand, the open bid and the names are
    // then set by hand, so they need not match a state reached by play.
    auto table = BoardTest::Table::Standard();
    SpadesGameBoard board(table.Players(), SpadesGameBoardConfig(300, 50, 100, -50, 5, -50, true, -100, 1));
    SavedGame saved;
    saved.savedFrame = board.GetCurrentSavedFrame();
    saved.savedFrame.playerFrames.at(0).hand = {BoardTest::S(14), BoardTest::H(10)};
    saved.savedFrame.playerFrames.at(1).bid = -1;
    saved.playerNames = {"You", "Hard", "Medium", "Hard"};
    saved.aiProfileGroup = {"Hard", "Medium", "Hard"};
    saved.guid = "6f1c";
    // Both times are exact in binary, so a difference after the round trip cannot come from
    // rounding.
    saved.activeGameTime = 125.25f;
    saved.realGameTime = 300.5f;
    return saved;
}

TEST_F(SaveLoadRoundTripTest, TheGamesSavedStructuresComeBackTheSameAsTheStoreWritesThem) {
    const SavedGame saved = GameInProgress();
    // The one-entry map has the shape the saved-games store keeps, a game under its key.
    const SpadesVisualizedSaveLoad::SavedGameMap map{{"test", saved}};
    // The very text and reading of the saved-games store, so that the check cannot drift from it.
    EXPECT_EQ(SaveLoadRoundTrip::ToSavedText(map), SpadesVisualizedSaveLoad::ToStoredText(map));
    EXPECT_EQ(SaveLoadRoundTrip::FromSavedText<SpadesVisualizedSaveLoad::SavedGameMap>(
                  SpadesVisualizedSaveLoad::ToStoredText(map)),
              SpadesVisualizedSaveLoad::FromStoredText(SpadesVisualizedSaveLoad::ToStoredText(map)));

    EXPECT_TRUE(GameController::SaveLoadTest(saved.savedFrame.playerFrames.at(0), "Single Player Frame"));
    EXPECT_TRUE(GameController::SaveLoadTest(saved.savedFrame.playerFrames, "Player Frame Collection"));
    EXPECT_TRUE(GameController::SaveLoadTest(saved.savedFrame.config, "Game Config"));
    EXPECT_TRUE(GameController::SaveLoadTest(saved, "Whole Save/Load Artifact"));
    EXPECT_TRUE(GameController::SaveLoadTest(std::map<std::string, SavedGame>{{"test", saved}},
                                             "Full Save/Load structure emulation"));
    EXPECT_TRUE(debug->Has(Level::Log, "Custom Save/Load Test: Whole Save/Load Artifact passed!", "GameController"));
    // One passing line for each of the five checks above, and no errors.
    EXPECT_EQ(debug->Count(Level::Log), 5u);
    EXPECT_TRUE(debug->Errors().empty());
}

TEST_F(SaveLoadRoundTripTest, AStructureThatOnlyTheGamesOwnTextsCarryFailsTheCheck) {
    // Blue is used because it is not the default: a reader that left the value untouched would
    // give Green and be noticed.
    const TableLook look{Felt::Blue};
    // The shared helper's texts would have passed: they name the felt.
    EXPECT_EQ(JsonExtensions::FromJson<TableLook>(JsonExtensions::ToJson(look)), look);

    // Starts as true, so the check below holds only if the call really returned false.
    bool passed = true;
    EXPECT_NO_THROW(passed = GameController::SaveLoadTest(look, "Table Look"));
    EXPECT_FALSE(passed);
    // The reader's exception must stay inside the check. It shows up as an error naming the
    // structure and as one logged exception carrying the reader's own message.
    EXPECT_TRUE(debug->Has(Level::Error, "Custom Save/Load Test: Table Look throwing an exception when testing Save/Load",
                           "GameController"));
    ASSERT_EQ(debug->Count(Level::Exception), 1u);
    EXPECT_NE(debug->Of(Level::Exception).front().text.find("a felt is read by its name"), std::string::npos);
    EXPECT_EQ(debug->Of(Level::Exception).front().category, "GameController");
    EXPECT_EQ(debug->Count(Level::Log), 0u);
}

TEST_F(SaveLoadRoundTripTest, AStructureThatReadsBackDifferentFailsTheCheck) {
    EXPECT_FALSE(SaveLoadRoundTrip::Check(Forgetful{3, 4}, "Forgetful"));
    ASSERT_EQ(debug->Errors().size(), 1u);
    EXPECT_EQ(debug->Errors().front().text,
              "Custom Save/Load Test: Forgetful does not come back the same from its saved text: {\"kept\":3}");
    // The unlisted member already has its default of 0, so nothing is lost and the same type
    // passes. The check sees a forgotten member only when the sample gives it another value.
    EXPECT_TRUE(SaveLoadRoundTrip::Check(Forgetful{3, 0}, "Forgetful"));
}

}  // namespace
}  // namespace SaveLoadRoundTripTests
