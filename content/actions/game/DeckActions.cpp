/*
 * Chooses the deck of a coming deal and writes the running game to its saves. The deck of the next
 * game is only left as a name in a static of the controller, so it needs no running game, while
 * the deck of the next round is built from its data row and handed to the current board. That
 * action and the save both go through RequireRunningGame before they touch the controller.
 */
#include "content/actions/game/DeckActions.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/decks/DeckCustom.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/IGameData.h"
#include "runtime/core/TaskCompletionSource.h"
#include "table/GameController.h"

namespace Tarnwick::Actions {

namespace {

using Spades::GameController;

// A controller without a board counts as no running game, so callers may use currentGameBoard
// without a check of their own.
GameController* RequireRunningGame(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view action,
                                   std::string_view content) {
    GameController* controller = GameController::instance();
    if (!controller || !controller->currentGameBoard) {
        LogActionError(gameSystems, std::string(action) + "[content:" + std::string(content) +
                                        "] needs a running game, and none is running: nothing changed",
                       ActionLibrary::debugCategory);
        return nullptr;
    }
    return controller;
}

// Empty parts are kept: "a;;b" gives "a", "" and "b", and a trailing ';' adds an empty last key.
// The result has at least one key, as a part is added before the end is tested.
std::vector<std::string> SplitKeys(std::string_view content) {
    std::vector<std::string> keys;
    while (true) {
        const auto separator = content.find(';');
        keys.emplace_back(content.substr(0, separator));
        if (separator == std::string_view::npos) return keys;
        content.remove_prefix(separator + 1);
    }
}

}  // namespace

void PrepareCustomDeck::Execute(std::int64_t, std::string_view content, const ContextPtr&) {
    GameController::nextCustomDeckName() = std::string(content);
}

void SetNextRoundCustomDeck::Execute(std::int64_t, std::string_view content, const ContextPtr&) {
    std::shared_ptr<const CustomDeckData> row;
    // Looked up before the game is required, so an unknown name is what gets logged when both are
    // missing.
    if (!Get<IGameData>()->TryGetData(content, row)) {
        LogActionError(_gameSystems,
                       "SetNextRoundCustomDeck asked to make a custom deck from [" + std::string(content) +
                           "] but no Custom Deck has been defined with that name!",
                       ActionLibrary::debugCategory);
        return;
    }
    GameController* controller = RequireRunningGame(_gameSystems, "SetNextRoundCustomDeck", content);
    if (!controller) return;
    controller->currentGameBoard->SetNextRoundCustomDeck(std::make_shared<Spades::DeckCustom>(row));
}

void SaveGame::Execute(std::int64_t, std::string_view content, const ContextPtr&) {
    GameController* controller = RequireRunningGame(_gameSystems, "SaveGame", content);
    if (!controller) return;
    // A single key has no next key to shift to, so what it held is not loaded first.
    if (content.find(';') == std::string_view::npos) {
        controller->Save(content);
        return;
    }
    auto& saves = *GameController::saveLoad();
    std::optional<Spades::SavedGame> carried;
    for (const std::string& key : SplitKeys(content)) {
        // What the key holds is read before it is overwritten, and goes on to the next key.
        Spades::SavedGame previous;
        const bool held = saves.TryLoad(key, previous);
        // With A in a, nothing in b and C in c, the list "a;b;c" puts the running game in a and A
        // in b; b held nothing, so A stays carried and goes to c as well, and C drops out.
        if (!carried) {
            controller->Save(key);
        } else {
            saves.Save(carried->savedFrame, carried->playerNames, key, carried->guid, carried->activeGameTime,
                       carried->realGameTime, carried->aiProfileGroup);
        }
        // Replaced only after the write above, which still needs the save carried from an earlier
        // key.
        if (held) carried = std::move(previous);
    }
}

}  // namespace Tarnwick::Actions
