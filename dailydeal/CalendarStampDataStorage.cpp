#include "dailydeal/CalendarStampDataStorage.h"

#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/json/JsonError.h"

namespace Tarnwick {

struct CalendarStampDataStorage::WriteOrder {
    std::mutex mutex;
    std::map<std::string, std::uint64_t> written;
};

namespace {

void LogFailure(const std::exception& error) {
    if (auto debug = GameSystems::TryGet<IDebug>()) {
        debug->LogException(error, CalendarStampDataStorage::LogCategory);
        return;
    }
    LoggerFallback::LogError(error.what(), CalendarStampDataStorage::LogCategory);
}

// A month's file as the worker found it: its count, or why it does not read and where its bytes went.
struct ReadResult {
    std::int32_t count = 0;
    std::optional<std::string> unreadable;
    std::filesystem::path keptAs;
    std::string keepFailure;
};

// Copies the bytes of a file that does not read beside it, "<file>.unreadable", before the month's next
// save replaces it: the copy is all that is left of the stamps it counted. A name holding another
// file's bytes (kept at an earlier start) is never overwritten, the copy goes to ".unreadable.2", ".3"
// and so on, while the same bytes found again reuse the name that holds them.
std::filesystem::path KeepAside(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = Runtime::Files::ReadBytes(file);
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (int n = 1;; ++n) {
        std::filesystem::path kept = file;
        kept += ".unreadable";
        if (n > 1) kept += "." + std::to_string(n);
        if (!Runtime::Files::Exists(kept)) {
            Runtime::Files::ReplaceAtomically(kept, contents);
            return kept;
        }
        if (Runtime::Files::ReadBytes(kept) == bytes) return kept;
    }
}

}  // namespace

CalendarStampDataStorage::CalendarStampDataStorage()
    : CalendarStampDataStorage(Runtime::DataFolders::Current().PersistentData() / FolderName) {}

CalendarStampDataStorage::CalendarStampDataStorage(std::filesystem::path folder)
    : _folder(std::move(folder)), _order(std::make_shared<WriteOrder>()) {}

std::filesystem::path CalendarStampDataStorage::FileOf(std::string_view key) const {
    return _folder / (std::string(key) + ".json");
}

Runtime::Task<std::int32_t> CalendarStampDataStorage::Load(std::string key) {
    if (auto cached = _cache.find(key); cached != _cache.end()) co_return cached->second;
    const std::filesystem::path file = FileOf(key);
    if (!Runtime::Files::Exists(file)) co_return 0;
    ReadResult result;
    try {
        // Under the writes' lock: a save of the month lands before the read or after the copy, so
        // what is kept aside is exactly what did not read.
        auto read = Runtime::RunOnThreadPool([order = _order, file] {
            std::lock_guard lock(order->mutex);
            ReadResult found;
            const std::string text = Runtime::Files::ReadText(file);
            try {
                found.count = JsonExtensions::FromJson<std::int32_t>(text, file.string());
            } catch (const Runtime::JsonError& error) {
                found.unreadable = error.what();
                try {
                    found.keptAs = KeepAside(file);
                } catch (const std::exception& keepError) {
                    found.keepFailure = keepError.what();
                }
            }
            return found;
        });
        result = co_await read;
    } catch (const std::exception& error) {
        LogFailure(error);
        co_return 0;
    }
    if (result.unreadable) {
        LoggerFallback::LogError(
            "The stamp count of [" + key + "] could not be read (" + *result.unreadable + "); it counts 0, " +
                (result.keepFailure.empty()
                     ? "the unreadable file is kept as [" + result.keptAs.string() + "]"
                     : "and the unreadable file could not be kept aside (" + result.keepFailure + ")"),
            LogCategory);
        co_return 0;
    }
    // A save may have started while the file was being read; its count is the newer one.
    auto [entry, inserted] = _cache.try_emplace(key, result.count);
    co_return entry->second;
}

Runtime::Task<> CalendarStampDataStorage::Save(std::string key, std::int32_t value) {
    _cache[key] = value;
    const std::uint64_t number = ++_nextWrite;
    auto write = Runtime::RunOnThreadPool([order = _order, folder = _folder, file = FileOf(key), key, value, number] {
        const std::string text = JsonExtensions::ToJson(value);
        std::lock_guard lock(order->mutex);
        std::uint64_t& last = order->written[key];
        if (last > number) return;
        Runtime::Files::CreateDirectories(folder).ThrowIfFailed();
        Runtime::Files::ReplaceAtomically(file, text);
        last = number;
    });
    co_await write;
    LoggerFallback::Log("Saving stamp count: " + std::to_string(value) + " for date: " + key, LogCategory);
}

}  // namespace Tarnwick
