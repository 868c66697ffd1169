#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/SpadesGameBoard.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/Context.h"
#include "table/GameExternalContext.h"
#include "table/model/SaveLoadRoundTrip.h"

namespace Tarnwick::Spades {

class GameBoardArea;
class SpadesCardFanController;

// The game table's controller. For now its process-wide dictionary of current game facts
// ("trickCount", "round", "isDailyDealGame", ...) that conditions, actions, decks and analytics read
// and write, the running game as the data tables' actions reach it, and the deck choice for the next
// game; the table itself extends this class when it is built.
class GameController {
public:
    static const ContextPtr& externalContext() { return GameExternalContext(); }

    // The controller of the running game, null while the table runs none. The table sets it when it
    // starts a game and clears it when the game is over; it does not own the controller.
    static GameController* instance() { return Slots().instance; }
    static void SetInstance(GameController* controller) { Slots().instance = controller; }

    // While true the table holds back the presentation of the board's next event (the team-score
    // explanation is open).
    static bool& paused() { return Slots().paused; }
    static void TogglePause() { paused() = !paused(); }

    // The running board's power-up operations; null while no board runs.
    ISpadesBoostGameplay* GetSpadesBoostGameplay() const { return currentGameBoard.get(); }
    // The seat's hand fan and the trick area of the table; null without a table.
    SpadesCardFanController* GetPlayerHandController(std::int32_t seat) const;
    GameBoardArea* GetGameBoardArea() const;

    // The custom deck that the next new game deals from; the table clears it once that game uses it.
    static std::string& nextCustomDeckName() { return Slots().nextCustomDeckName; }

    // The saved-game store of the table.
    static const std::shared_ptr<SpadesVisualizedSaveLoad>& saveLoad() { return SpadesVisualizedSaveLoad::Shared(); }

    // The running game: its board (null before the first deal) and its rules record. The board keeps a
    // copy of the rules, so a change of the rules during a game is made on both.
    std::shared_ptr<SpadesGameBoard> currentGameBoard;
    SpadesGameBoardConfig currentConfig;
    // What a save needs beside the board's frame: the names by seat (a computer seat holds its profile
    // name), the computer profiles of seats 1 to 3, the game's id and its play times in seconds.
    std::vector<std::string> playerNames;
    std::vector<std::string> aiProfileGroup;
    std::string gameId;
    float activeGameTime = 0.0f;
    float realGameTime = 0.0f;

    // The developer's round-trip check of a saved-game structure, with the settings real saves use;
    // false (and logged) when it does not come back the same. Never throws.
    template <class T>
    static bool SaveLoadTest(const T& testObject, std::string_view label) {
        return SaveLoadRoundTrip::Check(testObject, label);
    }

    // Saves the running game under the key; nothing while no board runs.
    void Save(std::string_view saveKey) const {
        if (!currentGameBoard) return;
        saveLoad()->Save(currentGameBoard->GetCurrentSavedFrame(), playerNames, saveKey, gameId, activeGameTime,
                         realGameTime, aiProfileGroup);
    }

private:
    struct ProcessSlots {
        GameController* instance = nullptr;
        std::string nextCustomDeckName;
        bool paused = false;
    };
    static ProcessSlots& Slots() {
        static const std::shared_ptr<ProcessSlots> slots = std::make_shared<ProcessSlots>();
        return *slots;
    }
};

}  // namespace Tarnwick::Spades
