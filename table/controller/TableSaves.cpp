/*
 * Turns the running game into saved records and a saved record back into a running game. Save
 * takes a frame from the board and hands it to the save/load store under a key; CommitCheckpoint
 * then commits the preferences store. Loss of focus, pause and quit go through this pair, while
 * PrepareSaveLoadedGame does the reverse and refills the controller's fields. While a daily deal
 * is active, the recovery slot is kept for the regular game and the deal's board goes under its
 * own key.
 */
#include "table/controller/TableSaves.h"

#include <map>
#include <utility>

#include <fmt/format.h>

#include "dailydeal/IDailyDealService.h"
#include "engine/decks/Deck.h"
#include "engine/decks/DeckCustom.h"
#include "engine/decks/DeckStacked.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "meta/replay/IReplayRoundService.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/IGameData.h"
#include "rules/values/IStatistics.h"
#include "table/GameController.h"
#include "table/model/ActiveGameTimeTracker.h"
#include "table/model/UIHelper.h"

namespace Tarnwick::Spades {

// Without a board nothing is written, so an earlier save under the key survives. Real time is
// stored as the time elapsed since the game's start stamp, because the clock starts again with
// each run.
void TableSaves::Save(std::string_view saveKey) {
    if (!currentGameBoard) return;
    const SpadesGameBoardFrame frame = currentGameBoard->GetCurrentSavedFrame();
    GameController::saveLoad()->Save(frame, playerNameBySeat, saveKey, gameGuid, ActiveTime(),
                                     RealTime() - gameStartRealTimeStamp, currentAiProfileGroup);
    Log("Game saved under key: " + std::string(saveKey) + ", player states:\n" + PlayerFramesToLog(frame.playerFrames));
}

// The save has to come first, since the commit covers just what has been written before it.
void TableSaves::SaveForRecovery() {
    QueueRecoverySave();
    CommitCheckpoint();
}

void TableSaves::QueueRecoverySave() {
    if (DailyDealCalendarActive() && DailyDealActive()) {
        // The deal's own game under its own key, so a process that dies during the deal takes it up
        // again; the regular game waits under the deal service's key.
        const auto& deal = services._dailyDealService;
        if (playingDailyDeal && deal && !deal->GetDealGameSaveKey().empty()) Save(deal->GetDealGameSaveKey());
        // Returns even when no deal save was made, for example when the deal is active but its
        // game is not being played; falling through would write this board into the recovery slot.
        return;
    }
    Save(GameController::recoverySaveGameKey);
}

// Does nothing without a shared key-value store. The hook, when set, runs before the commit, so it
// sees the state that is about to be committed.
void TableSaves::CommitCheckpoint() {
    if (!Runtime::KeyValueStore::HasShared()) return;
    if (beforeCheckpointCommit) {
        // The tool reads the store with the queued writes applied.
        PrefsManager::InternalSave();
        beforeCheckpointCommit();
    }
    PrefsManager::Commit();
}

// Holds do not nest: a second call keeps the existing hold, and a single ReleaseSaves ends it
// however many times this was called.
void TableSaves::HoldSaves() {
    if (!_saveHold) _saveHold.emplace();
}

void TableSaves::ReleaseSaves() { _saveHold.reset(); }

// Saves on the way out; regaining focus writes nothing. OnPauseChanged follows the same rule.
void TableSaves::OnFocusChanged(bool focused) {
    if (!focused) SaveForRecovery();
}

void TableSaves::OnPauseChanged(bool paused) {
    if (paused) SaveForRecovery();
}

void TableSaves::OnQuit() {
    if (DailyDealCalendarActive() && DailyDealActive() && services._dailyDealService) {
        // Leaving the deal brings the regular game back from the deal's key at the next start; the
        // deal's own board must not land in the recovery slot, where it would pass for the regular game.
        services._dailyDealService->ExitDailyDealGame();
        // Commits after ExitDailyDealGame so that what the exit has written is included before the
        // process ends.
        CommitCheckpoint();
        return;
    }
    SaveForRecovery();
}

void TableSaves::OnSaveRequest(const std::string& key) {
    const auto& deal = services._dailyDealService;
    const auto& replay = services._replayRoundService;
    // Only the table's own save slots: a request must not write a game over some other record.
    const bool known = key == GameController::recoverySaveGameKey || (deal && key == deal->GetSaveKey()) ||
                       (replay && key == replay->GetSaveKey()) ||
                       GameController::saveLoad()->savedGameByName().contains(key);
    if (!known) {
        LogError("\"RequestSave\" names the unknown save key \"" + key + "\"; nothing is saved");
        return;
    }
    // Writes without a CommitCheckpoint, so a requester that needs the save committed at once has
    // to see to that separately.
    Save(key);
}

void TableSaves::Forfeit() {
    const auto& saveLoad = GameController::saveLoad();
    // Set before ForceFinish, so that code reacting to the finished board already finds the
    // forfeit marked.
    forfeitRequested = true;
    if (currentGameBoard) currentGameBoard->ForceFinish();
    saveLoad->DeleteSave(GameController::recoverySaveGameKey);
    // Whichever game is given up: a deal tried again starts from its hand.
    const auto& deal = services._dailyDealService;
    if (deal && !deal->GetDealGameSaveKey().empty()) saveLoad->DeleteSave(deal->GetDealGameSaveKey());
    if (auto* helper = UIHelper::Instance()) {
        helper->ResetGameData();
        helper->ResetRoundData();
    }
    // Empties the whole shared context, including the HUD-button flag that SetSafeForHudButtons
    // puts there.
    GameController::externalContext()->Clear();
    CommitCheckpoint();
    // Posted last, once the saves are deleted and committed and the round data is reset, so that
    // whoever restarts the game does not pick up the one just given up.
    NotificationManager::Post(sender, "RestartGame");
}

// One line per seat, such as "Seat[2]: bid:none, tricks:0, score:0". A negative bid prints as
// "none", while a nil bid prints as 0.
std::string TableSaves::PlayerFramesToLog(const std::vector<SpadesGameBoardPlayerFrame>& frames) {
    std::string text;
    for (const auto& frame : frames)
        text += fmt::format("Seat[{0}]: bid:{1}, tricks:{2}, score:{3}\n", frame.seat,
                            frame.bid < 0 ? std::string("none") : std::to_string(frame.bid), frame.tricksWon, frame.score);
    return text;
}

// Rebuilds the table from a record and returns the seated players. The board, currentDeck and the
// returned list share the same deck and player objects, so replacing one of them later means
// updating the others too.
std::vector<std::shared_ptr<ISpadesPlayer>> TableSaves::PrepareSaveLoadedGame(const SavedGame& savedGame) {
    Log("Loading from a save game: " + JsonExtensions::ToJsonPretty(savedGame));
    auto players = _seatPlayers(savedGame);
    std::shared_ptr<IDeck> deck = CreateDeck();
    // For a lifetime count of 0 or 1 a named custom deck replaces the ordinary one. If the name
    // has no data, the error is logged and the deck from CreateDeck stays; without statistics the
    // custom deck is not tried.
    if (services._statistics && services._statistics->Get("lifetimeGameCount") <= 1) {
        const std::string name = RemoteText("ftue.deck", "deal1");
        if (auto custom = CustomDeckNamed(name))
            deck = custom;
        else
            LogError(fmt::format("Could not find a custom deck by the name of [{0}], cards will be randomized", name));
    }
    currentConfig = savedGame.savedFrame.config;
    currentGameBoard = std::make_shared<SpadesGameBoard>(players, savedGame.savedFrame, deck);
    gameGuid = savedGame.guid;
    currentDeck = deck;
    currentAiProfileGroup = savedGame.aiProfileGroup;
    if (activeGameTimeTracker) activeGameTimeTracker->SetGameTime(savedGame.activeGameTime);
    gameStartTimeStamp = savedGame.activeGameTime;
    // Moves the start stamp back by the time already played, so elapsed time carries on. A record
    // with 300 seconds loaded at clock 40 gives the stamp -260, and a save at clock 50 stores 50 +
    // 260 = 310.
    gameStartRealTimeStamp = RealTime() - savedGame.realGameTime;
    return players;
}

// Writes a real save into the recovery slot, then passes its pieces to SaveLoadTest from the
// smallest to the whole, so a failure points to the narrowest part that breaks.
void TableSaves::SaveLoadCustomTest() {
    if (!currentGameBoard) return;
    const SpadesGameBoardFrame frame = currentGameBoard->GetCurrentSavedFrame();
    const SavedGame record = GameController::saveLoad()->Save(frame, playerNameBySeat, GameController::recoverySaveGameKey,
                                                              gameGuid, ActiveTime(), RealTime() - gameStartRealTimeStamp,
                                                              currentAiProfileGroup);
    // front() on an empty list is undefined, hence the test.
    if (!frame.playerFrames.empty()) GameController::SaveLoadTest(frame.playerFrames.front(), "Single Player Frame");
    GameController::SaveLoadTest(frame.playerFrames, "Player Frame Collection");
    GameController::SaveLoadTest(frame.config, "Game Config");
    GameController::SaveLoadTest(record, "Whole Save/Load Artifact");
    std::map<std::string, SavedGame> wrapped{{"test", record}};
    GameController::SaveLoadTest(wrapped, "Full Save/Load structure emulation");
}

// Without the remote service the flag reads false, so the ordinary deck is the default.
std::shared_ptr<IDeck> TableSaves::CreateDeck() const {
    if (RemoteFlag("deckStacked.active", false)) return std::make_shared<DeckStacked>(true);
    return std::make_shared<Deck>(1, true);
}

// Returns null for missing game data, an empty name or a row that is not found, which leaves the
// choice of another deck to the caller.
std::shared_ptr<IDeck> TableSaves::CustomDeckNamed(const std::string& name) const {
    std::shared_ptr<const CustomDeckData> row;
    const auto& data = services._gameData;
    if (!data || name.empty() || !data->TryGetData(name, row) || !row) return nullptr;
    return std::make_shared<DeckCustom>(row);
}

}  // namespace Tarnwick::Spades
