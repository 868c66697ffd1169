/*
 * Wraps an ordered map from key to value, with lookups that copy, writes that overwrite and an
 * erase that ignores absent keys.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/store/IKeyValueStore.h"

namespace Runtime {

// The in-memory contents that both stores read from; the SQLite store keeps its file in step with it.
class KeyValueTable {
public:
    std::optional<KeyValue> Find(std::string_view key) const {
        const auto it = _values.find(key);
        if (it == _values.end()) return std::nullopt;
        // A copy, so the caller's value stays valid when the entry is later changed or erased.
        return it->second;
    }
    bool Has(std::string_view key) const { return _values.find(key) != _values.end(); }
    void Set(std::string_view key, KeyValue value) {
        if (const auto it = _values.find(key); it != _values.end()) {
            it->second = std::move(value);
        } else {
            _values.emplace(std::string(key), std::move(value));
        }
    }
    void Erase(std::string_view key) {
        if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
    }
    void Clear() { _values.clear(); }
    std::size_t Size() const { return _values.size(); }

private:
    // The std::less<> comparator lets a string_view be looked up without building a std::string;
    // Set builds one only for a new key.
    std::map<std::string, KeyValue, std::less<>> _values;
};

}  // namespace Runtime
