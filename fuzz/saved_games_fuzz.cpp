// The saved-games store started on arbitrary stored text: the input is what the key-value store holds
// under "spadesSavedGames" when the game starts. Text that does not read must be kept, exactly, under
// the backup key with the store started empty, and not be kept twice when the next start finds it
// again; text that reads must load every save it names, and a save made from it must come back the
// same after a restart. Start-up itself never fails on the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "LoaderFuzzSupport.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"

namespace {

using LoaderFuzz::Describe;
using LoaderFuzz::Fault;
using LoaderFuzz::NeverThrows;
using Tarnwick::Spades::SavedGame;
using Tarnwick::Spades::SpadesVisualizedSaveLoad;

std::shared_ptr<SpadesVisualizedSaveLoad> Start(LoaderFuzz::Session& session) {
    auto saves = std::make_shared<SpadesVisualizedSaveLoad>();
    const Runtime::Task<> start = saves->Initialize();
    session.Await(start);
    if (start.IsFaulted()) Fault("Initialize failed on the stored text: " + Describe(start.Exception()));
    LOADER_FUZZ_CHECK(saves->IsInitialized());
    return saves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoaderFuzz::Session session;
    session.store->SetString(SpadesVisualizedSaveLoad::SaveKey, text);

    const auto saves = Start(session);
    LOADER_FUZZ_CHECK(saves->sharedSavedGameByName().empty());
    if (const auto kept = session.store->Find(SpadesVisualizedSaveLoad::UnreadableBackupKey)) {
        LOADER_FUZZ_CHECK(*kept == Runtime::KeyValue(text));
        LOADER_FUZZ_CHECK(saves->savedGameByName().empty());
        // Found again at the next start, the same text is already kept: no second copy.
        const std::size_t keys = session.store->KeyCount();
        Start(session);
        LOADER_FUZZ_CHECK(session.store->KeyCount() == keys);
        return 0;
    }

    const auto& loaded = saves->savedGameByName();
    LOADER_FUZZ_CHECK(saves->GetAllSavedNames().size() == loaded.size());
    for (const auto& [name, game] : loaded) {
        SavedGame found;
        LOADER_FUZZ_CHECK(saves->TryLoad(name, found));
        LOADER_FUZZ_CHECK(saves->IsLocalSave(name));
    }
    if (loaded.empty()) return 0;

    // The saves as they read, in their stored form: compared as text, since a stored "NaN" is a float
    // that equals nothing, itself included.
    std::string before;
    NeverThrows("writing the saves that were read", [&] { before = SpadesVisualizedSaveLoad::ToStoredText(loaded); });

    // Saving the first game again under its own name changes nothing, and writes the whole map.
    const auto& [name, game] = *loaded.begin();
    const SavedGame first = game;
    const std::string firstName = name;
    NeverThrows("saving a game that was read", [&] {
        saves->Save(first.savedFrame, first.playerNames, firstName, first.guid, first.activeGameTime, first.realGameTime,
                    first.aiProfileGroup);
    });
    session.Flush();

    const auto restarted = Start(session);
    LOADER_FUZZ_CHECK(!session.store->HasKey(SpadesVisualizedSaveLoad::UnreadableBackupKey));
    std::string after;
    NeverThrows("writing the saves read after a restart",
                [&] { after = SpadesVisualizedSaveLoad::ToStoredText(restarted->savedGameByName()); });
    if (after != before) Fault("the saves changed on the way through the store:\n" + before + "\n" + after);
    return 0;
}
