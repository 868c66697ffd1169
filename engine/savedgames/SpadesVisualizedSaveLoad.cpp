#include "engine/savedgames/SpadesVisualizedSaveLoad.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <variant>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/io/Resources.h"
#include "runtime/json/JsonError.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"

namespace Tarnwick::Spades {

namespace {

constexpr std::string_view Category = SpadesVisualizedSaveLoad::LogCategory;

// Plain lines are for debug mode only, so without a logger they are dropped.
void Log(const std::string& text) {
    if (const auto debug = GameSystems::TryGet<IDebug>()) debug->Log(text, Category);
}

void LogWarning(const std::string& text) {
    if (const auto debug = GameSystems::TryGet<IDebug>())
        debug->LogWarning(text, Category);
    else
        Runtime::PlatformLog::Warning(text);
}

void LogError(const std::string& text) {
    if (const auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text, Category);
    else
        Runtime::PlatformLog::Error(text);
}

void LogException(const std::exception_ptr& error) {
    if (const auto debug = GameSystems::TryGet<IDebug>()) {
        debug->LogException(error, Category);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(e.what());
    } catch (...) {
        Runtime::PlatformLog::Error("unknown exception");
    }
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

// The saved games outlive the table that writes them: the game scene reloads into the store it left.
struct SpadesVisualizedSaveLoad::SharedState {
    static constexpr std::string_view Name = "SpadesVisualizedSaveLoad";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::shared_ptr<SpadesVisualizedSaveLoad> instance = std::make_shared<SpadesVisualizedSaveLoad>();
};

const std::shared_ptr<SpadesVisualizedSaveLoad>& SpadesVisualizedSaveLoad::Shared() {
    return ProcessState::Of<SharedState>().instance;
}

// Stored form ------------------------------------------------------------------------------------------

std::string SpadesVisualizedSaveLoad::ToStoredText(const SavedGameMap& saves) {
    return Runtime::JsonSerializer::Write(saves, Runtime::JsonProfile::Plain, Runtime::JsonFormat::Compact);
}

SpadesVisualizedSaveLoad::SavedGameMap SpadesVisualizedSaveLoad::FromStoredText(std::string_view text,
                                                                              std::string_view source) {
    if (IsBlank(text)) return {};
    const Runtime::OrderedJson token = Runtime::JsonSerializer::Parse(text, source);
    if (token.is_null()) return {};
    return Runtime::JsonSerializer::FromToken<SavedGameMap>(token, Runtime::JsonProfile::Game, source);
}

// Initialize -------------------------------------------------------------------------------------------

Runtime::Task<> SpadesVisualizedSaveLoad::Initialize() {
    if (_initialized) return Runtime::CompletedTask();
    // The card tracker's start-up and the table both initialise the store; a second caller that comes
    // while the first load runs must wait for it, not load again over saves made in between.
    if (!_initializing.IsValid()) _initializing = RunInitialize();
    return _initializing;
}

Runtime::Task<> SpadesVisualizedSaveLoad::RunInitialize() {
    const std::weak_ptr<int> alive = _alive;
    Runtime::Task<> local = LoadLocal();
    co_await local;
    if (alive.expired()) co_return;
    Runtime::Task<> shared = LoadShared();
    co_await shared;
    if (alive.expired()) co_return;
    _initialized = true;
}

Runtime::Task<> SpadesVisualizedSaveLoad::LoadLocal() {
    const std::weak_ptr<int> alive = _alive;
    const std::optional<Runtime::KeyValue> stored = Runtime::KeyValueStore::Shared().Find(SaveKey);
    if (!stored) co_return;
    if (!std::holds_alternative<std::string>(*stored)) {
        KeepUnreadableEntry(*stored, "the stored saved games are not a text");
        co_return;
    }

    auto parse =
        Runtime::RunOnThreadPool([text = std::get<std::string>(*stored)] { return FromStoredText(text, SaveKey); });
    SavedGameMap loaded;
    std::optional<std::string> unreadable;
    // Only the text's own faults make the entry unreadable; anything else fails the start-up step.
    try {
        loaded = co_await parse;
    } catch (const Runtime::JsonError& e) {
        unreadable = e.what();
    }
    if (alive.expired()) co_return;
    if (unreadable) {
        KeepUnreadableEntry(*stored, *unreadable);
        co_return;
    }
    _savedGameByName = std::move(loaded);
}

Runtime::Task<> SpadesVisualizedSaveLoad::LoadShared() {
    const std::weak_ptr<int> alive = _alive;
    // Tools and tests may run without the shipped folder; then there simply are no shared saves.
    if (!Runtime::DataFolders::HasCurrent() || !Runtime::Resources::Find(sharedFileName)) co_return;

    std::exception_ptr error;
    SavedGameMap loaded;
    try {
        auto parse = Runtime::RunOnThreadPool(
            [text = Runtime::Resources::LoadText(sharedFileName), source = sharedFileName] {
                return FromStoredText(text, source);
            });
        loaded = co_await parse;
    } catch (const Runtime::JsonError&) {
        error = std::current_exception();
    } catch (const Runtime::IoException&) {
        error = std::current_exception();
    }
    if (alive.expired()) co_return;
    if (error) {
        LogException(error);
        co_return;
    }
    _sharedSavedGameByName = std::move(loaded);
}

void SpadesVisualizedSaveLoad::KeepUnreadableEntry(const Runtime::KeyValue& entry, const std::string& message) {
    // An earlier unreadable entry may already be kept: this one goes beside it, never over it, and is
    // durable before the first save of this session can replace the unreadable entry.
    const auto [key, durable] =
        Runtime::UnreadableEntry::Keep(Runtime::KeyValueStore::Shared(), UnreadableBackupKey, entry);
    _unreadableKeptUnder = key;
    LogError("Saved game exception! We lost a saved game :(\nMessage: " + message +
             "\nThe unreadable saved games are kept under the key \"" + key + "\"" +
             (durable ? "." : ", but the store could not make that durable yet."));
}

// Operations --------------------------------------------------------------------------------------------

void SpadesVisualizedSaveLoad::RequireInitialized(const char* operation) const {
    if (!_initialized)
        throw std::logic_error(std::string("SpadesVisualizedSaveLoad::") + operation +
                               " was called before Initialize completed");
}

void SpadesVisualizedSaveLoad::QueueLocalMap(const std::string& text) {
    PrefsManager::Save(SaveKey, text);
    _writeQueued = true;
    if (_unreadableKeptUnder) {
        LogWarning("The saved games that could not be read are replaced now; their text stays under the key \"" +
                   *_unreadableKeptUnder + "\"");
        _unreadableKeptUnder.reset();
    }
}

SavedGame SpadesVisualizedSaveLoad::Save(const SpadesGameBoardFrame& savedFrame, std::vector<std::string> playerNames,
                                         std::string_view saveName, std::string guid, float activeGameTime,
                                         float realGameTime, std::vector<std::string> aiProfileGroup) {
    RequireInitialized("Save");
    const std::string name(saveName);
    std::optional<SavedGame> previous;
    if (const auto found = _savedGameByName.find(name); found != _savedGameByName.end()) previous = found->second;

    const auto stored = _savedGameByName
                            .insert_or_assign(name, SavedGame{savedFrame, std::move(playerNames), std::move(aiProfileGroup),
                                                              std::move(guid), activeGameTime, realGameTime})
                            .first;
    std::string text;
    try {
        text = ToStoredText(_savedGameByName);
    } catch (const std::exception& e) {
        // A record that cannot be written must not stay: every later save would fail on it too, and
        // nothing more of this session would reach the store.
        if (previous)
            stored->second = std::move(*previous);
        else
            _savedGameByName.erase(name);
        LogError(std::string("Error during JSON serialization during saving: ") + e.what());
        throw;
    }
    QueueLocalMap(text);
    Log("saving key: " + name + ". frame: " + JsonExtensions::ToJsonPretty(savedFrame));
    return stored->second;
}

bool SpadesVisualizedSaveLoad::TryLoad(std::string_view saveName, SavedGame& savedGame) const {
    RequireInitialized("TryLoad");
    const SavedGame* found = nullptr;
    if (const auto local = _savedGameByName.find(saveName); local != _savedGameByName.end())
        found = &local->second;
    else if (const auto shared = _sharedSavedGameByName.find(saveName); shared != _sharedSavedGameByName.end())
        found = &shared->second;

    savedGame = found ? *found : SavedGame{};
    if (found)
        Log("loading key: " + std::string(saveName) + ". frame: " + JsonExtensions::ToJsonPretty(savedGame.savedFrame));
    else
        Log("try loading key: " + std::string(saveName) +
            " returns false. frame: " + JsonExtensions::ToJsonPretty(savedGame.savedFrame));
    return found != nullptr;
}

std::vector<std::string> SpadesVisualizedSaveLoad::GetAllSavedNames() const {
    RequireInitialized("GetAllSavedNames");
    std::vector<std::string> names;
    for (const auto& [name, save] : _sharedSavedGameByName) names.push_back(name);
    for (const auto& [name, save] : _savedGameByName)
        if (!_sharedSavedGameByName.contains(name)) names.push_back(name);
    return names;
}

void SpadesVisualizedSaveLoad::DeleteSave(std::string_view saveName) {
    RequireInitialized("DeleteSave");
    if (_savedGameByName.erase(saveName) == 0) return;
    QueueLocalMap(ToStoredText(_savedGameByName));
}

void SpadesVisualizedSaveLoad::DestroyAllSaves() {
    RequireInitialized("DestroyAllSaves");
    _savedGameByName.clear();
    Runtime::KeyValueStore::Shared().DeleteKey(SaveKey);
    // The queue cannot take a write back, and a map queued earlier in this frame would otherwise be
    // written again at its end: overtake it with the empty map.
    if (_writeQueued && PrefsManager::NeedSave())
        PrefsManager::Save(SaveKey, ToStoredText(_savedGameByName));
    else
        _writeQueued = false;
}

bool SpadesVisualizedSaveLoad::IsLocalSave(std::string_view saveName) const {
    RequireInitialized("IsLocalSave");
    return _savedGameByName.contains(saveName);
}

void SpadesVisualizedSaveLoad::ExportToShared(std::string_view saveName, const SavedGame& savedGame) {
    RequireInitialized("ExportToShared");
    _sharedSavedGameByName.insert_or_assign(std::string(saveName), savedGame);
    // The shipped resources folder is where the lookup of "sharedSavedGames" reads, so the export
    // refreshes exactly the file the game ships.
    const std::filesystem::path folder = Runtime::DataFolders::Current().StreamingAssets();
    Runtime::Files::CreateDirectories(folder).ThrowIfFailed();
    Runtime::Files::ReplaceAtomically(folder / (sharedFileName + ".json"), ToStoredText(_sharedSavedGameByName) + "\n");
}

}  // namespace Tarnwick::Spades
