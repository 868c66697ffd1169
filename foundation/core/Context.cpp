/*
 * Keeps keyed values in insertion order in two parallel vectors, entries and key fingerprints, of
 * which only the first _size elements count. Lookups use the slot table up to IndexThreshold
 * entries and the hash index beyond it, so whatever shifts positions must rebuild the one in use.
 * Facts deferred by a bound fill are written by SettleSlow at first use, or forgotten through
 * DropDeferred when the contents are replaced or cleared.
 */
#include "foundation/core/Context.h"

#include <stdexcept>
#include <thread>
#include <utility>

namespace Tarnwick {

Context::Context(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
}

// Settle runs in the first initializer, so the later ones see the filled state. Slots and index
// hold positions, which are the same in the copy.
Context::Context(const Context& other)
    : _entries((other.Settle(), other.begin()), other.end()),
      _fingerprints(other._fingerprints.begin(), other._fingerprints.begin() + static_cast<std::ptrdiff_t>(other._size)),
      _size(other._size),
      _slots(other._slots),
      _index(other._index) {}

Context& Context::operator=(const Context& other) {
    if (this != &other) {
        Context copy(other);
        *this = std::move(copy);  // drops this context's own deferred facts
    }
    return *this;
}

Context::Context(Context&& other) noexcept
    : _entries((other.Settle(), std::move(other._entries))),
      _fingerprints(std::move(other._fingerprints)),
      _size(std::exchange(other._size, 0)),
      _slots(std::exchange(other._slots, {})),
      _index(std::move(other._index)) {
    other._entries.clear();
    other._fingerprints.clear();
    other._index.clear();
}

// The source is settled first because its fill stays behind with it, while this context's own
// pending facts would only be overwritten. The source ends up empty.
Context& Context::operator=(Context&& other) noexcept {
    if (this != &other) {
        other.Settle();
        DropDeferred();
        _entries = std::move(other._entries);
        _fingerprints = std::move(other._fingerprints);
        _size = std::exchange(other._size, 0);
        _slots = std::exchange(other._slots, {});
        _index = std::move(other._index);
        other._entries.clear();
        other._fingerprints.clear();
        other._index.clear();
    }
    return *this;
}

std::ptrdiff_t Context::IndexedPosition(std::string_view key) const noexcept {
    auto found = _index.find(key);
    return found == _index.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

void Context::RebuildIndex() {
    _index.clear();
    if (_size <= IndexThreshold) return;
    _index.reserve(_size);
    for (std::size_t i = 0; i < _size; ++i) _index.emplace(_entries[i].first, static_cast<std::uint32_t>(i));
}

// Settling while the old fill is still bound also leaves the state at FillNone, so a null fill is
// never called.
void Context::BindFill(std::shared_ptr<Fill> fill) {
    Settle();
    _fill = std::move(fill);
}

void Context::SettleSlow() const {
    for (;;) {
        std::uint8_t state = FillPending;
        // A failed exchange loads the current state into `state`, which decides below between
        // returning and waiting. A fill must write through the Writer: calling Set on this context
        // would find FillRunning here and wait forever.
        if (_fillState.compare_exchange_strong(state, FillRunning, std::memory_order_acquire)) {
            // The fill writes through the entries of a context that is const only to its readers.
            Writer writer(const_cast<Context&>(*this));
            try {
                _fill->WriteInto(writer);
            } catch (...) {
                // What was written stands; a later use writes the rest again, over it.
                _fillState.store(FillPending, std::memory_order_release);
                throw;
            }
            // Pairs with the acquire load in Settle: a reader that sees FillNone also sees the
            // written entries.
            _fillState.store(FillNone, std::memory_order_release);
            return;
        }
        if (state == FillNone) return;
        // Another reader is filling.
        std::this_thread::yield();
    }
}

void Context::DropDeferred() noexcept {
    if (_fillState.load(std::memory_order_acquire) == FillNone) return;
    _fillState.store(FillNone, std::memory_order_release);
    _fill->Drop();
}

void Context::Store(std::string_view key, std::uint64_t fingerprint, Value value) {
    const std::ptrdiff_t at = IndexOf(key, fingerprint);
    if (at >= 0) {
        _entries[static_cast<std::size_t>(at)].second = std::move(value);
        return;
    }
    if (_size < _entries.size()) {
        Entry& slot = _entries[_size];
        // A slot left by Clear still has its key text, so the same key in the same place needs no
        // new string.
        if (_fingerprints[_size] != fingerprint || !SameKey(slot.first, key)) slot.first.assign(key);
        slot.second = std::move(value);
        _fingerprints[_size] = fingerprint;
    } else {
        _entries.emplace_back(std::string(key), std::move(value));
        _fingerprints.push_back(fingerprint);
    }
    ++_size;
    // The 48th entry is the last to get a slot; the 49th finds the index empty and has it built
    // over all 49, and later ones are added singly.
    if (_size <= IndexThreshold) Place(_size - 1);
    if (!_index.empty())
        _index.emplace(_entries[_size - 1].first, static_cast<std::uint32_t>(_size - 1));
    else if (_size > IndexThreshold)
        RebuildIndex();
}

void Context::Add(std::string_view key, Value value) {
    Settle();
    if (IndexOf(key, KeyFingerprint(key)) >= 0)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
    Set(key, std::move(value));
}

const Value& Context::Get(std::string_view key) const {
    if (const Value* value = Find(key)) return *value;
    throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the context.");
}

bool Context::Remove(std::string_view key) {
    Settle();
    const std::ptrdiff_t at = IndexOf(key, KeyFingerprint(key));
    if (at < 0) return false;
    _entries.erase(_entries.begin() + at);
    _fingerprints.erase(_fingerprints.begin() + at);
    --_size;
    // Removing position 2 of 5 moves positions 3 and 4 down by one, so the stored positions are
    // stale and the table is filled again.
    _slots = {};
    if (_size <= IndexThreshold)
        for (std::size_t i = 0; i < _size; ++i) Place(i);
    if (!_index.empty()) RebuildIndex();
    return true;
}

void Context::Clear() noexcept {
    DropDeferred();
    if (_size == 0) return;
    // Nulling the values lets go of what they hold now, while the key texts stay for Store to
    // reuse.
    for (std::size_t i = 0; i < _size; ++i) _entries[i].second = Value();
    _size = 0;
    _slots = {};
    _index.clear();
}

}  // namespace Tarnwick
