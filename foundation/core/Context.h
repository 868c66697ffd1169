#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/core/Value.h"

namespace Tarnwick {

// The context dictionary that carries the facts of a game event between the game, the bus, triggers,
// conditions and actions: text keys (exact, case-sensitive) to values, in insertion order. Setting an
// existing key overwrites it in place. Contexts travel by reference (ContextPtr): the bus hands the very
// same dictionary to every recipient. Concurrent reads are safe; writes need the only reference.
// Iteration must not run while the context is changed.
class Context {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    Context() = default;
    // A later entry with an earlier key overwrites it.
    Context(std::initializer_list<Entry> entries);

    void Set(std::string_view key, Value value);
    // Like Set, but a key that is already present is an error (std::invalid_argument naming it).
    void Add(std::string_view key, Value value);

    const Value* Find(std::string_view key) const noexcept;
    Value* Find(std::string_view key) noexcept;
    // Throws std::out_of_range naming the key when it is absent.
    const Value& Get(std::string_view key) const;
    bool Contains(std::string_view key) const noexcept { return Find(key) != nullptr; }
    bool Remove(std::string_view key);
    void Clear() noexcept;

    std::size_t Size() const noexcept { return _entries.size(); }
    bool Empty() const noexcept { return _entries.empty(); }
    const_iterator begin() const noexcept { return _entries.begin(); }
    const_iterator end() const noexcept { return _entries.end(); }

    // Typed read with the game's conversion rule: out is T's default first; an absent key gives false;
    // a present value that converts gives true; one that does not throws ConversionError
    // ("TryGetAs key [k] expected [int64] got a [x]"), so a present key never gives false.
    template <class T>
    bool TryGetAs(std::string_view key, T& out) const {
        out = T{};
        const Value* value = Find(key);
        if (value == nullptr) return false;
        if (value->TryConvert(out)) return true;
        out = T{};
        throw ConversionError(Value::ConversionFailureMessage(key, TypeNameOf<T>(), *value));
    }

private:
    // Small contexts are searched in order, which beats hashing for the usual handful of keys; past
    // this size an index keeps lookups flat. The index is kept up to date by the writers only, so
    // const reads never touch shared state.
    static constexpr std::size_t IndexThreshold = 16;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    std::ptrdiff_t IndexOf(std::string_view key) const noexcept;
    void RebuildIndex();

    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> _index;
};

using ContextPtr = std::shared_ptr<Context>;
// An array of contexts (the per-seat score contexts, for example), stored in a context as a shared
// std::shared_ptr<ContextArray>.
using ContextArray = std::vector<ContextPtr>;

inline ContextPtr MakeContext() { return std::make_shared<Context>(); }
inline ContextPtr MakeContext(std::initializer_list<Context::Entry> entries) { return std::make_shared<Context>(entries); }

}  // namespace Tarnwick
