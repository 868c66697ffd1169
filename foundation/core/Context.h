#pragma once

#include <array>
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
    Context(const Context& other);
    Context& operator=(const Context& other);
    Context(Context&& other) noexcept;
    Context& operator=(Context&& other) noexcept;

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

    std::size_t Size() const noexcept { return _size; }
    bool Empty() const noexcept { return _size == 0; }
    const_iterator begin() const noexcept { return _entries.begin(); }
    const_iterator end() const noexcept { return _entries.begin() + static_cast<std::ptrdiff_t>(_size); }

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
    static constexpr std::size_t IndexThreshold = 32;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    // A cheap summary of a key (its length and outer bytes) that settles most mismatches of the
    // in-order search without comparing the texts.
    static std::uint64_t Fingerprint(std::string_view key) noexcept;
    std::ptrdiff_t IndexOf(std::string_view key, std::uint64_t fingerprint) const noexcept {
        if (!_index.empty()) return IndexedPosition(key);
        if (!MayHold(fingerprint)) return -1;
        for (std::size_t i = 0; i < _size; ++i)
            if (_fingerprints[i] == fingerprint && _entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    std::ptrdiff_t IndexedPosition(std::string_view key) const noexcept;
    // One bit per fingerprint's top byte for every key held: a clear bit proves a key absent, which is
    // the usual answer when an event's entries are set, without searching.
    static std::size_t PresenceBit(std::uint64_t fingerprint) noexcept { return fingerprint >> 56; }
    bool MayHold(std::uint64_t fingerprint) const noexcept {
        const std::size_t bit = PresenceBit(fingerprint);
        return (_presence[bit / 64] >> (bit % 64)) & 1u;
    }
    void Mark(std::uint64_t fingerprint) noexcept {
        const std::size_t bit = PresenceBit(fingerprint);
        _presence[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    void RebuildIndex();

    // The first `_size` entries are the context. A cleared context keeps the slots behind them, with
    // null values, so that the next event, which mostly sets the same keys in the same order, reuses
    // their key texts instead of making them again.
    std::vector<Entry> _entries;
    std::vector<std::uint64_t> _fingerprints;
    std::size_t _size = 0;
    std::array<std::uint64_t, 4> _presence{};
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> _index;
};

using ContextPtr = std::shared_ptr<Context>;
// An array of contexts (the per-seat score contexts, for example), stored in a context as a shared
// std::shared_ptr<ContextArray>.
using ContextArray = std::vector<ContextPtr>;

inline ContextPtr MakeContext() { return std::make_shared<Context>(); }
inline ContextPtr MakeContext(std::initializer_list<Context::Entry> entries) { return std::make_shared<Context>(entries); }

}  // namespace Tarnwick
