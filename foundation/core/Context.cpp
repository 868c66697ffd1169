#include "foundation/core/Context.h"

#include <stdexcept>

namespace Tarnwick {

Context::Context(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
}

std::ptrdiff_t Context::IndexOf(std::string_view key) const noexcept {
    if (!_index.empty()) {
        auto found = _index.find(key);
        return found == _index.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void Context::RebuildIndex() {
    _index.clear();
    if (_entries.size() <= IndexThreshold) return;
    _index.reserve(_entries.size());
    for (std::size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, static_cast<std::uint32_t>(i));
}

void Context::Set(std::string_view key, Value value) {
    const std::ptrdiff_t at = IndexOf(key);
    if (at >= 0) {
        _entries[static_cast<std::size_t>(at)].second = std::move(value);
        return;
    }
    _entries.emplace_back(std::string(key), std::move(value));
    if (!_index.empty())
        _index.emplace(_entries.back().first, static_cast<std::uint32_t>(_entries.size() - 1));
    else if (_entries.size() > IndexThreshold)
        RebuildIndex();
}

void Context::Add(std::string_view key, Value value) {
    if (IndexOf(key) >= 0)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
    Set(key, std::move(value));
}

const Value* Context::Find(std::string_view key) const noexcept {
    const std::ptrdiff_t at = IndexOf(key);
    return at < 0 ? nullptr : &_entries[static_cast<std::size_t>(at)].second;
}

Value* Context::Find(std::string_view key) noexcept {
    const std::ptrdiff_t at = IndexOf(key);
    return at < 0 ? nullptr : &_entries[static_cast<std::size_t>(at)].second;
}

const Value& Context::Get(std::string_view key) const {
    if (const Value* value = Find(key)) return *value;
    throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the context.");
}

bool Context::Remove(std::string_view key) {
    const std::ptrdiff_t at = IndexOf(key);
    if (at < 0) return false;
    _entries.erase(_entries.begin() + at);
    if (!_index.empty()) RebuildIndex();
    return true;
}

void Context::Clear() noexcept {
    _entries.clear();
    _index.clear();
}

}  // namespace Tarnwick
