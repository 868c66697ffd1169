#include "dailydeal/CalendarStampDataStorage.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"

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
    std::int32_t count = 0;
    try {
        auto read = Runtime::RunOnThreadPool([file] {
            const std::string text = Runtime::Files::ReadText(file);
            return JsonExtensions::FromJson<std::int32_t>(text, file.string());
        });
        count = co_await read;
    } catch (const std::exception& error) {
        LogFailure(error);
        co_return 0;
    }
    // A save may have started while the file was being read; its count is the newer one.
    auto [entry, inserted] = _cache.try_emplace(key, count);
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
