#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "dailydeal/ICalendarStampDataStorage.h"

namespace Tarnwick {

// One small file per month, "<folder>/<key>.json", holding the month's count as a JSON integer, with
// a cache in front. A save updates the cache before it waits, so a read right after it sees the new
// count while the file is still being written. A month's file that does not read counts 0, and its
// bytes are first copied beside it ("<key>.json.unreadable", numbered when an earlier copy of other
// bytes is there), since the month's next save replaces it. Main thread; the files are read and
// written on workers.
class CalendarStampDataStorage final : public ICalendarStampDataStorage {
public:
    static constexpr std::string_view FolderName = "CalendarStampData";
    static constexpr std::string_view LogCategory = "DailyDealService";

    // The persistent-data folder's "CalendarStampData".
    CalendarStampDataStorage();
    explicit CalendarStampDataStorage(std::filesystem::path folder);

    Runtime::Task<std::int32_t> Load(std::string key) override;
    Runtime::Task<> Save(std::string key, std::int32_t value) override;

    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path FileOf(std::string_view key) const;

private:
    struct WriteOrder;

    std::filesystem::path _folder;
    std::map<std::string, std::int32_t, std::less<>> _cache;
    // Saves of one month may finish their worker steps in any order; each write carries its call's
    // number and the older ones give way, so the file ends with the count of the last call.
    std::shared_ptr<WriteOrder> _order;
    std::uint64_t _nextWrite = 0;
};

}  // namespace Tarnwick
