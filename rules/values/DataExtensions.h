#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "rules/data/InventoryItemData.h"
#include "rules/values/InventoryItem.h"

namespace Tarnwick {

class ActionData;
class IValueFetcher;

// Operations every reader of a context uses: typed reads, "{key}" placeholders in texts, the text
// hash that lets data compare texts as numbers, and small dictionary and debug-text helpers.
// Everything here keeps its working state in locals, so the fills and hashes that run on worker
// threads (table parsing, analytics parameters) never share anything.
class DataExtensions {
public:
    // The context's typed read (Context::TryGetAs): false for an absent key, a ConversionError for a
    // present value that does not convert.
    template <class T>
    static bool TryGetAs(const Context& context, std::string_view key, T& out) {
        return context.TryGetAs(key, out);
    }

    // Stores current + value when the key is present, else value (32-bit, wrapping like the counters
    // it mirrors).
    template <class Map, class Key>
    static void IncrementOrSet(Map& dictionary, const Key& key, std::int32_t value) {
        auto found = dictionary.find(key);
        if (found == dictionary.end()) {
            dictionary.emplace(key, value);
            return;
        }
        found->second = static_cast<std::int32_t>(static_cast<std::uint32_t>(found->second) +
                                                  static_cast<std::uint32_t>(value));
    }

    // Removes each listed key that is present.
    template <class Map, class Keys>
    static void RemoveKeys(Map& dictionary, const Keys& keys) {
        for (const auto& key : keys) {
            if constexpr (std::is_same_v<Map, Context>)
                dictionary.Remove(key);
            else
                dictionary.erase(key);
        }
    }

    // target[key] = value for every pair of the source, in the source's order; values are shared, not
    // copied (a shared object in the source is the same object in the target).
    template <class Map>
    static void ShallowCopyTo(const Map& source, Map& target) {
        for (const auto& [key, value] : source) {
            if constexpr (std::is_same_v<Map, Context>)
                target.Set(key, value);
            else
                target[key] = value;
        }
    }

    // Fills the placeholders between '{' and '}' from the context: a key's text form, "{line}" a
    // newline (unless the context holds "line"), complex placeholders "{subject;Operation;qualifier}"
    // (or with '>') through ComplexTarnwickValue. Unknown simple placeholders stay as they are. Throws
    // the ConversionError of a complex placeholder whose value does not convert.
    static std::string ReplaceContextTarnwicks(std::string_view text, const Context& context);

    // One complex placeholder: "Card", "Trick", "Subtract", "Add", "Special" (subject "teamMissedBid");
    // "(couldn't fetch " + body + ")" when it cannot be told.
    static std::string ComplexTarnwickValue(std::string_view body, const Context& context, char separator);

    // MD5 of the text's bytes (UTF-8), first four digest bytes as a little-endian signed integer:
    // "abc" gives -1739587184.
    static std::int32_t ToHash(std::string_view text);

    // The row's base number: `value`, or the remote variable its `valueOverride` names, read as a 64-bit
    // integer with `value` truncated toward zero as the default.
    static float GetBaseValue(const ActionData& row, IValueFetcher& fetcher);

    // " [key]value" for every entry, in order; nothing after the key for null.
    static std::string ToSmallString(const Context& context);
    // "(" + the rows' texts ("coins[5]", "coins[5:score,abs,]") joined by ", " + ")".
    static std::string ToSmallString(std::span<const InventoryItemData> rows);
    // "(" + the entries' texts joined by ", " + ")": "([coins]250, [gems]5)".
    static std::string ToSmallString(std::span<const InventoryItem> items);
};

}  // namespace Tarnwick
