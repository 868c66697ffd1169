#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/savedgames/SavedGame.h"
#include "runtime/store/KeyValueStore.h"
#include "table/controller/TablePart.h"

namespace Tarnwick::Spades {

// The table's saving, resuming and forfeiting. From the first game on it holds the key-value store's
// saves: what a game pays becomes durable only at a checkpoint, in one commit with the saved game it
// belongs to (at the end of the bidding, after each trick, after the round's scores and at game over),
// so a process killed in between restarts from the last checkpoint and pays the replayed events once.
class TableSaves : public TablePart {
public:
    using SeatPlayers = std::function<std::vector<std::shared_ptr<ISpadesPlayer>>(const SavedGame&)>;

    TableSaves(const TableContext& context, SeatPlayers seatPlayers)
        : TablePart(context), _seatPlayers(std::move(seatPlayers)) {}

    void Save(std::string_view saveKey);
    void SaveForRecovery();
    void QueueRecoverySave();
    void CommitCheckpoint();
    // Holds the store's saves until the next checkpoint, from the first game on.
    void HoldSaves();
    void ReleaseSaves();

    // A save request of the bus; only the table's own save slots are written.
    void OnSaveRequest(const std::string& saveKey);
    void OnFocusChanged(bool focused);
    void OnPauseChanged(bool paused);
    void OnQuit();
    void Forfeit();

    std::vector<std::shared_ptr<ISpadesPlayer>> PrepareSaveLoadedGame(const SavedGame& savedGame);
    static std::string PlayerFramesToLog(const std::vector<SpadesGameBoardPlayerFrame>& frames);
    void SaveLoadCustomTest();

    std::shared_ptr<IDeck> CreateDeck() const;
    // The custom deck row of that name, or null when there is none.
    std::shared_ptr<IDeck> CustomDeckNamed(const std::string& name) const;

private:
    SeatPlayers _seatPlayers;
    std::optional<Runtime::KeyValueStore::SaveHold> _saveHold;
};

}  // namespace Tarnwick::Spades
