#pragma once

#include <array>
#include <atomic>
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

#include "foundation/core/KeyFingerprint.h"
#include "foundation/core/Value.h"

namespace Tarnwick {

// The context dictionary that carries the facts of a game event between the game, the bus, triggers,
// conditions and actions: text keys (exact, case-sensitive) to values, in insertion order. Setting an
// existing key overwrites it in place. Contexts travel by reference (ContextPtr): the bus hands the very
// same dictionary to every recipient. Concurrent reads are safe; writes need the only reference.
// Iteration must not run while the context is changed.
//
// A writer that sets many entries that are seldom read (the board's game events) may keep them in a
// form of its own and bind a Fill: Defer marks the context as holding facts not written yet, and the
// first use of any kind (a read, a write, a copy, iteration) has the fill write them, in the order
// they were set, before it goes on. Readers see the very same entries as if they had been set at once.
// Concurrent first reads are safe: one of them fills, the others wait for it.
class Context {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // What a Fill writes through: sets without the first-use check (the fill is that use).
    class Writer {
    public:
        void Set(std::string_view key, Value value) { _context.Store(key, KeyFingerprint(key), std::move(value)); }
        // With the key's fingerprint already known (KeyFingerprint(key)).
        void Set(std::string_view key, std::uint64_t fingerprint, Value value) {
            _context.Store(key, fingerprint, std::move(value));
        }

    private:
        friend class Context;
        explicit Writer(Context& context) : _context(context) {}
        Context& _context;
    };

    // The deferred facts of one writer. WriteInto writes every fact recorded since the last fill and
    // forgets them once written; Drop forgets them unwritten (the context was cleared or overwritten
    // before anyone looked).
    class Fill {
    public:
        virtual void WriteInto(Writer& writer) = 0;
        virtual void Drop() noexcept = 0;

    protected:
        ~Fill() = default;
    };

    Context() = default;
    // A later entry with an earlier key overwrites it.
    Context(std::initializer_list<Entry> entries);
    Context(const Context& other);
    Context& operator=(const Context& other);
    Context(Context&& other) noexcept;
    Context& operator=(Context&& other) noexcept;

    void Set(std::string_view key, Value value) {
        Settle();
        Store(key, KeyFingerprint(key), std::move(value));
    }
    // Like Set, but a key that is already present is an error (std::invalid_argument naming it).
    void Add(std::string_view key, Value value);

    // A first use that has a fill write its facts ends the program should that run out of memory.
    const Value* Find(std::string_view key) const noexcept {
        Settle();
        const std::ptrdiff_t at = IndexOf(key, KeyFingerprint(key));
        return at < 0 ? nullptr : &_entries[static_cast<std::size_t>(at)].second;
    }
    Value* Find(std::string_view key) noexcept {
        Settle();
        const std::ptrdiff_t at = IndexOf(key, KeyFingerprint(key));
        return at < 0 ? nullptr : &_entries[static_cast<std::size_t>(at)].second;
    }
    // Throws std::out_of_range naming the key when it is absent.
    const Value& Get(std::string_view key) const;
    bool Contains(std::string_view key) const noexcept { return Find(key) != nullptr; }
    bool Remove(std::string_view key);
    void Clear() noexcept;

    // Room for `count` entries without growing.
    void Reserve(std::size_t count) {
        _entries.reserve(count);
        _fingerprints.reserve(count);
    }

    std::size_t Size() const noexcept {
        Settle();
        return _size;
    }
    bool Empty() const noexcept { return Size() == 0; }
    const_iterator begin() const noexcept {
        Settle();
        return _entries.begin();
    }
    const_iterator end() const noexcept {
        Settle();
        return _entries.begin() + static_cast<std::ptrdiff_t>(_size);
    }

    // Binds the writer whose deferred facts this context holds from now on (null unbinds); what an
    // earlier fill deferred is written first. The fill stays with this context: copies and moves
    // carry entries only.
    void BindFill(std::shared_ptr<Fill> fill);
    // The bound fill holds facts not written yet. Writers only; nothing without a bound fill.
    void Defer() noexcept {
        if (_fill) _fillState.store(FillPending, std::memory_order_release);
    }
    // Has the bound fill write what it holds now.
    void Settle() const {
        if (_fillState.load(std::memory_order_acquire) != FillNone) [[unlikely]]
            SettleSlow();
    }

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
    static constexpr std::uint8_t FillNone = 0;
    static constexpr std::uint8_t FillPending = 1;
    static constexpr std::uint8_t FillRunning = 2;
    void SettleSlow() const;
    // Forgets deferred facts unwritten; writers only.
    void DropDeferred() noexcept;
    void Store(std::string_view key, std::uint64_t fingerprint, Value value);

    // Past this size a hash index keeps lookups flat. Both look-up structures are kept up to date by
    // the writers only, so const reads never touch shared state.
    static constexpr std::size_t IndexThreshold = 48;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    std::ptrdiff_t IndexOf(std::string_view key, std::uint64_t fingerprint) const noexcept {
        if (!_index.empty()) return IndexedPosition(key);
        for (std::size_t slot = fingerprint & (SlotCount - 1); _slots[slot] != 0; slot = (slot + 1) & (SlotCount - 1)) {
            const std::size_t at = _slots[slot] - 1u;
            if (_fingerprints[at] == fingerprint && SameKey(_entries[at].first, key)) return static_cast<std::ptrdiff_t>(at);
        }
        return -1;
    }
    std::ptrdiff_t IndexedPosition(std::string_view key) const noexcept;
    // Small contexts find their keys through an open-addressed table of positions (plus one; 0 is an
    // empty slot), probed from the fingerprint: at most half full, so an absent key usually costs one
    // probe. Rebuilt on removal; past IndexThreshold entries the hash index takes over.
    static constexpr std::size_t SlotCount = 128;
    static_assert(SlotCount >= 2 * IndexThreshold && (SlotCount & (SlotCount - 1)) == 0 && IndexThreshold < 255);
    void Place(std::size_t position) noexcept {
        std::size_t slot = _fingerprints[position] & (SlotCount - 1);
        while (_slots[slot] != 0) slot = (slot + 1) & (SlotCount - 1);
        _slots[slot] = static_cast<std::uint8_t>(position + 1);
    }
    void RebuildIndex();

    // The first `_size` entries are the context. A cleared context keeps the slots behind them, with
    // null values, so that the next event, which mostly sets the same keys in the same order, reuses
    // their key texts instead of making them again.
    std::vector<Entry> _entries;
    std::vector<std::uint64_t> _fingerprints;
    std::size_t _size = 0;
    std::array<std::uint8_t, SlotCount> _slots{};
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> _index;
    std::shared_ptr<Fill> _fill;
    mutable std::atomic<std::uint8_t> _fillState{FillNone};
};

using ContextPtr = std::shared_ptr<Context>;
// An array of contexts (the per-seat score contexts, for example), stored in a context as a shared
// std::shared_ptr<ContextArray>.
using ContextArray = std::vector<ContextPtr>;

inline ContextPtr MakeContext() { return std::make_shared<Context>(); }
inline ContextPtr MakeContext(std::initializer_list<Context::Entry> entries) { return std::make_shared<Context>(entries); }

}  // namespace Tarnwick
