#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "ui/localization/StringTable.h"

namespace Tarnwick::Spades {

// Every string table of every language, by table name and locale code, and the table that lookups
// without a table name use.
class StringDatabase {
public:
    const std::string& DefaultTable() const { return _defaultTable; }
    void SetDefaultTable(std::string tableName) { _defaultTable = std::move(tableName); }

    void SetTable(const std::string& tableName, const std::string& localeCode, StringTable table);
    const StringTable* FindTable(std::string_view tableName, std::string_view localeCode) const;
    // True when `localeCode` has at least one table.
    bool HasLocale(std::string_view localeCode) const;

    // The text of `key` or null. A key with no text is logged once per table, language and key (a
    // warning naming all three), so an untranslated text shows in the log without flooding it.
    const std::string* Find(std::string_view tableName, std::string_view localeCode, std::string_view key);

private:
    using TableKey = std::pair<std::string, std::string>;
    std::map<TableKey, StringTable, std::less<>> _tables;
    std::set<std::string, std::less<>> _reportedMissing;
    std::string _defaultTable;
};

}  // namespace Tarnwick::Spades
