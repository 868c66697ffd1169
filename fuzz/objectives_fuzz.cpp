// The objective storage loaded from arbitrary stored text: the input is what the key-value store holds
// under "ObjectiveStorage". The load never fails: text that does not read is kept, exactly, under the
// backup key and loads as no objectives. What does read saves and loads back the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LoaderFuzzSupport.h"
#include "foundation/core/JsonExtensions.h"
#include "rules/objectives/EngineObjectiveStorage.h"

namespace {

using LoaderFuzz::Describe;
using LoaderFuzz::Fault;
using LoaderFuzz::NeverThrows;
using Objectives = std::vector<std::shared_ptr<Tarnwick::ObjectiveInstance>>;
using Tarnwick::EngineObjectiveStorage;

Objectives Load(LoaderFuzz::Session& session) {
    EngineObjectiveStorage storage;
    const Runtime::Task<Objectives> load = storage.Load();
    session.Await(load);
    if (load.IsFaulted()) Fault("Load failed on the stored text: " + Describe(load.Exception()));
    Objectives objectives = load.Result();
    for (const auto& objective : objectives) LOADER_FUZZ_CHECK(objective != nullptr);
    return objectives;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoaderFuzz::Session session;
    session.store->SetString(EngineObjectiveStorage::key, text);

    const Objectives loaded = Load(session);
    if (const auto kept = session.store->Find(EngineObjectiveStorage::backupKey)) {
        LOADER_FUZZ_CHECK(*kept == Runtime::KeyValue(text));
        LOADER_FUZZ_CHECK(loaded.empty());
        return 0;
    }

    std::string before;
    NeverThrows("writing the objectives that were read", [&] { before = JsonExtensions::ToJson(loaded); });
    EngineObjectiveStorage().Save(loaded);
    session.Flush();
    const Objectives reloaded = Load(session);
    LOADER_FUZZ_CHECK(!session.store->HasKey(EngineObjectiveStorage::backupKey));
    std::string after;
    NeverThrows("writing the objectives read again", [&] { after = JsonExtensions::ToJson(reloaded); });
    if (after != before) Fault("the objectives changed on the way through the store:\n" + before + "\n" + after);
    return 0;
}
