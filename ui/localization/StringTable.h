#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Tarnwick::Spades {

// The texts of one table in one language, by key.
//
// On disk a table is UTF-8 text, one entry a line:
//
//     # a comment (a line whose first non-blank character is '#'), blank lines are skipped
//     leaveGame_confirmation_popup = Leave the game?
//     rounds_won = {0} of {1} rounds
//
// The key is everything before the first '=', the text everything after it, both trimmed of spaces and
// tabs; the key holds no blanks. In the text, "\n" is a line break and "\\" a backslash (any other
// backslash stays as written); "{0}", "{1}", ... are the places of its arguments and "{0:n}" one shown as
// a number in the language's conventions. A text may be empty.
//
// A broken line (no '=', an empty key or one with blanks, a key seen before, text that is not UTF-8) is
// logged as an error naming the source and its line and skipped: the rest of the table still loads.
class StringTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    StringTable() = default;
    explicit StringTable(Entries entries) : _entries(std::move(entries)) {}

    // `source` names the table in the error lines (normally its file).
    static StringTable Parse(std::string_view text, std::string_view source);

    const std::string* Find(std::string_view key) const {
        auto it = _entries.find(key);
        return it == _entries.end() ? nullptr : &it->second;
    }
    void Set(std::string key, std::string text) { _entries.insert_or_assign(std::move(key), std::move(text)); }
    const Entries& GetEntries() const { return _entries; }
    std::size_t Size() const { return _entries.size(); }

private:
    Entries _entries;
};

}  // namespace Tarnwick::Spades
