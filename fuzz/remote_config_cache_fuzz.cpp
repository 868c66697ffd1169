// The remote-configuration store started on an arbitrary cached file: the input is the text of
// "Orrenvale/clientConfiguration.json" under the persistent-data folder (and of the stored enrolment
// history). Start-up never fails on the file: the store becomes ready either way, and a file that
// does not read leaves it empty and marks the variables as never fetched. Every variable it does hold
// answers every typed read with a value or the caller's default, never with an error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "LoaderFuzzSupport.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/io/DataFolders.h"

namespace {

using LoaderFuzz::Describe;
using LoaderFuzz::Fault;
using LoaderFuzz::NeverThrows;
using LoaderFuzz::ReadsOrJsonError;
using OrrenvaleSDK::Services::Configuration::ConfigurationService;

// The data folders of this run, under the temporary folder (scripts/fuzz.sh points TMPDIR into the
// build folder). The persistent folder starts empty for every input: a cached file that does not
// read may be kept aside there, and the next input must not find it.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        auto path = std::filesystem::temp_directory_path() / ("spades-fuzz-config-" + std::to_string(::getpid()));
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(path / "persistent", path / "streaming", path / "temp"));
        return path;
    }();
    return root;
}

void WriteCacheFile(const std::string& text) {
    std::error_code ignored;
    std::filesystem::remove_all(Root() / "persistent", ignored);
    const auto file = Root() / "persistent" / std::string(ConfigurationService::ClientConfigFilePath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) Fault("the cached file could not be written");
}

template <class T>
void ReadAs(const ConfigurationService& store, const std::string& name, T defaultValue) {
    NeverThrows("a typed read of a cached variable", [&] {
        (void)store.GetVariable<T>(name, defaultValue);
        // The second read of a name may come from the typed-value cache.
        (void)store.GetVariable<T>(name, defaultValue);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    WriteCacheFile(text);
    LoaderFuzz::Session session;
    Tarnwick::ProcessState::ResetForTests();
    session.store->SetInt(ConfigurationService::VariablesEverLoadedKey, 1);
    session.store->SetString(ConfigurationService::ExperimentEnrollmentHistoryKey, text);
    {
        const auto store = std::make_shared<ConfigurationService>(nullptr);
        const Runtime::Task<> ready = store->WaitUntilReady();
        session.Await(ready);
        if (ready.IsFaulted()) Fault("waiting for the store failed: " + Describe(ready.Exception()));
        LOADER_FUZZ_CHECK(store->IsReady());

        const auto variables = store->GetAllVariables();
        if (!store->RemoteVariablesFetchedAtLeastOnce()) LOADER_FUZZ_CHECK(variables.empty());
        LOADER_FUZZ_CHECK(store->GetAllVariablesSorted().size() == variables.size());
        for (const auto& variable : variables) {
            LOADER_FUZZ_CHECK(!variable.name.empty());
            ReadAs<std::int32_t>(*store, variable.name, 7);
            ReadAs<std::int64_t>(*store, variable.name, 7);
            ReadAs<double>(*store, variable.name, 0.5);
            ReadAs<float>(*store, variable.name, 0.5f);
            ReadAs<bool>(*store, variable.name, true);
            ReadAs<std::string>(*store, variable.name, "default");
            ReadAs<std::vector<std::string>>(*store, variable.name, {"default"});
            ReadAs<std::vector<std::int32_t>>(*store, variable.name, {7});
        }
        // Debug mode reads "testDeviceIds" from the store, as JSON text.
        NeverThrows("the debug-mode check", [] { (void)Tarnwick::DebugManager::IsDebug(); });

        const Runtime::Task<ConfigurationService::VariableHashes> hashes = store->GetSavedVariableHashes();
        session.Await(hashes);
        if (hashes.IsFaulted()) Fault("the variable hashes failed: " + Describe(hashes.Exception()));
        LOADER_FUZZ_CHECK(hashes.Result().size() <= variables.size());

        ReadsOrJsonError("the stored enrolment history", [&] { (void)store->ExperimentEnrollmentHistory(); });
    }
    Tarnwick::ProcessState::ResetForTests();
    return 0;
}
