#include "foundation/config/StorageUtils.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Awaitables.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"

namespace OrrenvaleSDK::Utilities {

namespace fs = std::filesystem;

namespace {

// Every write of one target takes a ticket when it is asked for; a write runs only when its ticket is
// newer than the last one that landed. Writes finish on worker threads in any order, but what stays
// on disk is always the content of the latest call.
struct WriteSlot {
    std::mutex mutex;
    std::uint64_t nextTicket = 0;
    std::uint64_t lastApplied = 0;
};

// Files outlive scenes, and so does the order of their writes.
struct Registry {
    static constexpr std::string_view Name = "StorageUtils";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    std::mutex mutex;
    std::map<fs::path, std::shared_ptr<WriteSlot>> slots;
    StorageUtils::SaveHook saveHook;

    // The write slots are kept: a save still running on a worker holds a ticket of its slot, and a
    // fresh slot would let it land over a newer text of the same file.
    void Reset() {
        std::lock_guard lock(mutex);
        saveHook = {};
    }
};

Registry& GetRegistry() { return Tarnwick::ProcessState::Of<Registry>(); }

struct Ticket {
    std::shared_ptr<WriteSlot> slot;
    std::uint64_t number;
};

Ticket TakeTicket(const fs::path& target) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto& slot = registry.slots[target.lexically_normal()];
    if (!slot) slot = std::make_shared<WriteSlot>();
    std::lock_guard slotLock(slot->mutex);
    return {slot, ++slot->nextTicket};
}

StorageUtils::SaveHook CurrentSaveHook() {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.saveHook;
}

// On a worker. Throws Runtime::IoException.
void WriteInOrder(const Ticket& ticket, const fs::path& target, std::string_view contents) {
    std::lock_guard lock(ticket.slot->mutex);
    if (ticket.number <= ticket.slot->lastApplied) return;  // a later call's content is already there
    if (target.has_parent_path()) Runtime::Files::CreateDirectories(target.parent_path()).ThrowIfFailed();
    Runtime::Files::ReplaceAtomically(target, contents);
    ticket.slot->lastApplied = ticket.number;
}

}  // namespace

fs::path StorageUtils::PersistentDataPath() { return Runtime::DataFolders::Current().PersistentData(); }
fs::path StorageUtils::StreamingAssetsPath() { return Runtime::DataFolders::Current().StreamingAssets(); }
fs::path StorageUtils::TempPath() { return Runtime::DataFolders::Current().Temporary(); }

void StorageUtils::SetBeforeSaveHookForTests(SaveHook hook) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.saveHook = std::move(hook);
}

Runtime::Task<> StorageUtils::SaveToPersistentData(std::string filePath, std::string contents) {
    // The temporary file lives beside the target, not in the temporary folder: only a rename within
    // one file system replaces a file atomically.
    const fs::path target = PersistentDataPath() / filePath;
    const Ticket ticket = TakeTicket(target);
    // Tasks are made in statements of their own and then awaited: temporaries inside a co_await
    // expression are not reliably destroyed once by every compiler the game builds with.
    Runtime::Task<> write = Runtime::RunOnThreadPool([ticket, target, contents = std::move(contents)] {
        if (auto hook = CurrentSaveHook()) hook(target, contents);
        WriteInOrder(ticket, target, contents);
    });
    co_await write;
}

Runtime::Task<std::optional<std::string>> StorageUtils::ReadTextFromPersistentData(std::string path,
                                                                                    bool trySeedingFromStreamingAssets) {
    const fs::path file = PersistentDataPath() / path;
    Runtime::Task<std::optional<std::string>> read =
        Runtime::RunOnThreadPool([file]() -> std::optional<std::string> {
            if (!Runtime::Files::Exists(file)) return std::nullopt;
            return Runtime::Files::ReadText(file);
        });
    std::optional<std::string> text = co_await read;
    if (text) co_return text;
    if (!trySeedingFromStreamingAssets) {
        Runtime::PlatformLog::Info("File does not exist");
        co_return std::nullopt;
    }
    Runtime::Task<> seed = CopyStreamingAssetToPersistentData(path, path);
    co_await seed;
    Runtime::Task<std::optional<std::string>> seeded = ReadTextFromPersistentData(path, false);
    std::optional<std::string> result = co_await seeded;
    co_return result;
}

Runtime::Task<std::string> StorageUtils::KeepAsideInPersistentData(std::string path) {
    const fs::path persistent = PersistentDataPath();
    return Runtime::RunOnThreadPool([persistent, path = std::move(path)] {
        const std::vector<std::uint8_t> bytes = Runtime::Files::ReadBytes(persistent / path);
        const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        for (int n = 1;; ++n) {
            std::string kept = path + ".unreadable";
            if (n > 1) kept += "." + std::to_string(n);
            const fs::path target = persistent / kept;
            if (!Runtime::Files::Exists(target)) {
                Runtime::Files::ReplaceAtomically(target, contents);
                return kept;
            }
            if (Runtime::Files::ReadBytes(target) == bytes) return kept;
        }
    });
}

Runtime::Task<> StorageUtils::CopyStreamingAssetToPersistentData(std::string sourcePath, std::string destinationPath) {
    const fs::path source = StreamingAssetsPath() / sourcePath;
    const fs::path destination = PersistentDataPath() / destinationPath;
    Runtime::PlatformLog::Info("[CopyFileAsync] copying file " + source.string() + " into " + destination.string() +
                               " folder");
    const Ticket ticket = TakeTicket(destination);
    Runtime::Task<> copy = Runtime::RunOnThreadPool([ticket, source, destination] {
        // Whole or nothing: an error part-way through must not become the cached file.
        const std::vector<std::uint8_t> bytes = Runtime::Files::ReadBytes(source);
        WriteInOrder(ticket, destination,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
    co_await copy;
}

}  // namespace OrrenvaleSDK::Utilities
