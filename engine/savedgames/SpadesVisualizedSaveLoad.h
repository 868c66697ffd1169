#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/SpadesGameBoardFrame.h"
#include "engine/savedgames/SavedGame.h"
#include "rules/data/OrderedMap.h"
#include "runtime/core/Task.h"
#include "runtime/store/IKeyValueStore.h"

namespace Tarnwick::Spades {

// The named saved games of the process: the local ones, kept in the key-value store under
// "spadesSavedGames" as one JSON object from save name to saved game, and a read-only set of shared
// ones shipped as the resource "sharedSavedGames", which lookups fall back to. The table holds one
// store for the whole process (Shared) and chooses the names ("recoverySlot" and others).
//
// Initialize must have completed before any other operation; an operation before that throws
// std::logic_error, because the load would otherwise replace what it did. Main thread only; the store
// must outlive a running Initialize.
class SpadesVisualizedSaveLoad {
public:
    using SavedGameMap = OrderedMap<std::string, SavedGame>;

    static constexpr std::string_view SaveKey = "spadesSavedGames";
    // Where an entry that cannot be read is kept, so that the next save does not destroy it. A second
    // unreadable entry that differs goes to ".2", ".3" and so on.
    static constexpr std::string_view UnreadableBackupKey = "spadesSavedGames.unreadable";
    static constexpr std::string_view LogCategory = "Save/Load";

    // The shipped resource of shared saves and the name (".json" added) that ExportToShared writes.
    std::string sharedFileName = "sharedSavedGames";

    SpadesVisualizedSaveLoad() = default;
    ~SpadesVisualizedSaveLoad() = default;
    SpadesVisualizedSaveLoad(const SpadesVisualizedSaveLoad&) = delete;
    SpadesVisualizedSaveLoad& operator=(const SpadesVisualizedSaveLoad&) = delete;

    // The process-wide store: the one the table's shared state and the card tracker's start-up use.
    static const std::shared_ptr<SpadesVisualizedSaveLoad>& Shared();

    // Loads the local and the shared saves, parsing on a worker. An unreadable local entry is logged,
    // kept under UnreadableBackupKey, and the store starts empty; an unreadable shared resource is
    // logged and the shared set is empty; any other failure fails the task. Calls while a load runs
    // await that same load; later calls change nothing.
    Runtime::Task<> Initialize();
    bool IsInitialized() const { return _initialized; }

    // Stores the game under the name (replacing a save of that name) and queues the whole local map
    // for the end-of-frame write. When the map cannot be serialised the error is logged and thrown,
    // and the local map is left as it was before the call.
    SavedGame Save(const SpadesGameBoardFrame& savedFrame, std::vector<std::string> playerNames, std::string_view saveName,
                   std::string guid, float activeGameTime, float realGameTime, std::vector<std::string> aiProfileGroup);

    // The local save of that name, else the shared one. False, with an empty record, when neither has it.
    bool TryLoad(std::string_view saveName, SavedGame& savedGame) const;

    // The shared names in their stored order, then the local names not already listed.
    std::vector<std::string> GetAllSavedNames() const;

    // Removes a local save and queues the map again; shared saves cannot be deleted.
    void DeleteSave(std::string_view saveName);

    // Empties the local map and removes the stored entry at once. A write of the map still waiting in
    // the queue is overtaken by an empty map, so the wiped saves cannot come back at the end of the frame.
    void DestroyAllSaves();

    bool IsLocalSave(std::string_view saveName) const;

    // Development tool: adds the record to the shared set under the name and rewrites the shipped
    // resource "<streaming folder>/<sharedFileName>.json". The shared set is updated first; a failing
    // write throws Runtime::IoException.
    void ExportToShared(std::string_view saveName, const SavedGame& savedGame);

    const SavedGameMap& savedGameByName() const { return _savedGameByName; }
    const SavedGameMap& sharedSavedGameByName() const { return _sharedSavedGameByName; }

    // The stored form: every member written, enumerations as numbers, no indentation.
    static std::string ToStoredText(const SavedGameMap& saves);
    // Read with the game's JSON rules (enumerations by name or number, missing members as their
    // defaults). JSON null, or a text of white space only, is an empty map; anything else that is not
    // a map of saved games throws Runtime::JsonError, named by `source` (the key or file).
    static SavedGameMap FromStoredText(std::string_view text, std::string_view source = {});

private:
    struct SharedState;
    Runtime::Task<> RunInitialize();
    Runtime::Task<> LoadLocal();
    Runtime::Task<> LoadShared();
    void KeepUnreadableEntry(const Runtime::KeyValue& entry, const std::string& message);
    void QueueLocalMap(const std::string& text);
    void RequireInitialized(const char* operation) const;

    SavedGameMap _savedGameByName;
    SavedGameMap _sharedSavedGameByName;
    bool _initialized = false;
    Runtime::Task<> _initializing;
    // The key that holds the entry found unreadable at start, until a save has replaced that entry.
    std::optional<std::string> _unreadableKeptUnder;
    // A write of the map has been queued and may not have reached the store yet.
    bool _writeQueued = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades
