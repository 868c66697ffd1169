/*
 * Keeps string tables by table name and locale code and looks texts up in them, logging each
 * missing one once. Find uses the table name exactly as given; putting in the default table is
 * left to the caller.
 */
#include "ui/localization/StringDatabase.h"

#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

void StringDatabase::SetTable(const std::string& tableName, const std::string& localeCode, StringTable table) {
    // Replaces a table as a whole, so text pointers that Find returned from the old one must not
    // be used afterwards.
    _tables.insert_or_assign(TableKey(tableName, localeCode), std::move(table));
}

const StringTable* StringDatabase::FindTable(std::string_view tableName, std::string_view localeCode) const {
    for (const auto& [key, table] : _tables)
        if (key.first == tableName && key.second == localeCode) return &table;
    return nullptr;
}

bool StringDatabase::HasLocale(std::string_view localeCode) const {
    for (const auto& entry : _tables)
        if (entry.first.second == localeCode) return true;
    return false;
}

const std::string* StringDatabase::Find(std::string_view tableName, std::string_view localeCode, std::string_view key) {
    if (const StringTable* table = FindTable(tableName, localeCode))
        if (const std::string* text = table->Find(key)) return text;
    std::string reported = std::string(tableName) + '/' + std::string(localeCode) + '/' + std::string(key);
    // The insert reports true only for a new entry, which limits the warning to the first miss.
    if (_reportedMissing.insert(std::move(reported)).second)
        Runtime::PlatformLog::Warning("Localization: no text for \"" + std::string(key) + "\" in table \"" +
                                      std::string(tableName) + "\" of locale \"" + std::string(localeCode) +
                                      "\"; the key is shown instead");
    return nullptr;
}

}  // namespace Tarnwick::Spades
