// The inventory storage loaded from arbitrary stored text: the input is what the key-value store holds
// under "localInventory". Text that does not read either fails the load with a Runtime::JsonError or
// is kept, exactly, under the backup key while the lists start empty; text that reads writes back and
// loads again as the same lists.

#include <cstddef>
#include <cstdint>
#include <string>

#include "LoaderFuzzSupport.h"
#include "rules/values/InventoryPrefsStorage.h"
#include "runtime/store/UnreadableEntry.h"

namespace {

using LoaderFuzz::Fault;
using Tarnwick::InventoryItemsByType;
using Tarnwick::InventoryPrefsStorage;

// None when the load failed on the text as documented.
std::optional<InventoryItemsByType> Load(LoaderFuzz::Session& session, InventoryPrefsStorage& storage) {
    const Runtime::Task<InventoryItemsByType> load = storage.Load("player");
    const auto items = LoaderFuzz::AwaitLoad(session, load);
    if (!items) return std::nullopt;
    LOADER_FUZZ_CHECK(*items == storage.Items());
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string backupKey = Runtime::UnreadableEntry::BackupKeyOf(InventoryPrefsStorage::PrefsKey);
    LoaderFuzz::Session session;
    session.store->SetString(InventoryPrefsStorage::PrefsKey, text);

    InventoryPrefsStorage storage;
    const auto loaded = Load(session, storage);
    if (!loaded) return 0;
    if (const auto kept = session.store->Find(backupKey)) {
        LOADER_FUZZ_CHECK(*kept == Runtime::KeyValue(text));
        LOADER_FUZZ_CHECK(loaded->empty());
        return 0;
    }

    storage.SaveAll();
    session.Flush();
    InventoryPrefsStorage restarted;
    const auto reloaded = Load(session, restarted);
    if (!reloaded) Fault("the lists that were read do not read once written");
    LOADER_FUZZ_CHECK(!session.store->HasKey(backupKey));
    LOADER_FUZZ_CHECK(*reloaded == *loaded);
    return 0;
}
