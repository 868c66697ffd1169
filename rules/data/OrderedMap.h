#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "runtime/json/JsonAdapter.h"

namespace Tarnwick {

namespace detail {

template <class K>
struct OrderedMapHash {
    using is_transparent = void;
    std::size_t operator()(const K& key) const noexcept { return std::hash<K>{}(key); }
};

// Text keys are looked up by view as well, so callers holding a cell or a literal need no copy.
template <>
struct OrderedMapHash<std::string> {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

}  // namespace detail

// A dictionary with unique keys that enumerates in the order in which its keys were first added;
// assigning to a key already present keeps its place. The game data's maps need that order: tables
// are read top to bottom and their readers walk the rows in the order the designers wrote them.
//
// Entries live in nodes that never move, so references and iterators stay valid until their own
// entry is erased, however much the map grows (the table converters keep "current" parts by
// reference while a line adds further entries).
template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) insert_or_assign(entry.first, entry.second);
    }
    OrderedMap(const OrderedMap& other) : _entries(other._entries) { RebuildIndex(); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            _entries = other._entries;
            RebuildIndex();
        }
        return *this;
    }
    // Moving a list keeps its nodes, so the index moves along unchanged.
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() noexcept { return _entries.begin(); }
    iterator end() noexcept { return _entries.end(); }
    const_iterator begin() const noexcept { return _entries.begin(); }
    const_iterator end() const noexcept { return _entries.end(); }

    size_type size() const noexcept { return _entries.size(); }
    bool empty() const noexcept { return _entries.empty(); }
    void clear() noexcept {
        _index.clear();
        _entries.clear();
    }

    template <class Q>
    iterator find(const Q& key) {
        auto found = _index.find(key);
        return found == _index.end() ? _entries.end() : found->second;
    }
    template <class Q>
    const_iterator find(const Q& key) const {
        auto found = _index.find(key);
        return found == _index.end() ? _entries.end() : const_iterator(found->second);
    }
    template <class Q>
    bool contains(const Q& key) const {
        return _index.find(key) != _index.end();
    }
    template <class Q>
    size_type count(const Q& key) const {
        return contains(key) ? 1 : 0;
    }

    // Throws std::out_of_range when the key is absent.
    template <class Q>
    V& at(const Q& key) {
        auto found = find(key);
        if (found == end()) throw std::out_of_range("OrderedMap: key not present");
        return found->second;
    }
    template <class Q>
    const V& at(const Q& key) const {
        auto found = find(key);
        if (found == end()) throw std::out_of_range("OrderedMap: key not present");
        return found->second;
    }

    // The value of the key, added at the end with V's default when absent.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    // Adds the key at the end with V(args...) unless it is present; a present key is left alone.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        auto found = _index.find(key);
        if (found != _index.end()) return {found->second, false};
        _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        auto node = std::prev(_entries.end());
        try {
            _index.emplace(key, node);
        } catch (...) {
            _entries.pop_back();
            throw;
        }
        return {node, true};
    }

    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        auto found = _index.find(key);
        if (found != _index.end()) {
            found->second->second = std::forward<M>(value);
            return {found->second, false};
        }
        return try_emplace(key, std::forward<M>(value));
    }

    template <class Q>
    size_type erase(const Q& key) {
        auto found = _index.find(key);
        if (found == _index.end()) return 0;
        auto node = found->second;
        _index.erase(found);
        _entries.erase(node);
        return 1;
    }

    // Equal when both hold the same entries in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a._entries == b._entries; }

private:
    void RebuildIndex() {
        _index.clear();
        for (auto node = _entries.begin(); node != _entries.end(); ++node) _index.emplace(node->first, node);
    }

    std::list<value_type> _entries;
    std::unordered_map<K, iterator, detail::OrderedMapHash<K>, std::equal_to<>> _index;
};

}  // namespace Tarnwick

namespace Runtime {

// JSON objects in their member order; integer keys are written as their decimal text, the way the
// stored data of the game has always keyed numbered maps.
template <class K, class T>
    requires(std::is_same_v<K, std::string> || (std::is_integral_v<K> && !std::is_same_v<K, bool>))
struct JsonAdapter<Tarnwick::OrderedMap<K, T>> {
    using Map = Tarnwick::OrderedMap<K, T>;

    static OrderedJson Write(const Map& value, JsonProfile profile) {
        OrderedJson out = OrderedJson::object();
        for (const auto& [key, element] : value) {
            const std::string text = KeyText(key);
            try {
                out[text] = JsonAdapter<T>::Write(element, profile);
            } catch (JsonError& e) {
                e.PrependKey(text);
                throw;
            }
        }
        return out;
    }

    static void Read(const OrderedJson& token, Map& value, JsonProfile profile) {
        if (!token.is_object()) detail::JsonThrowExpected("an object", token);
        Map result;
        for (const auto& [text, item] : token.items()) {
            T element{};
            try {
                JsonAdapter<T>::Read(item, element, profile);
            } catch (JsonError& e) {
                e.PrependKey(text);
                throw;
            }
            result.insert_or_assign(ParseKey(text), std::move(element));
        }
        value = std::move(result);
    }

private:
    static std::string KeyText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>)
            return key;
        else
            return std::to_string(key);
    }

    static K ParseKey(const std::string& text) {
        if constexpr (std::is_same_v<K, std::string>) {
            return text;
        } else {
            K key{};
            const char* first = text.data();
            const char* last = first + text.size();
            if (first != last && *first == '+') ++first;
            auto [end, error] = std::from_chars(first, last, key);
            if (error != std::errc{} || end != last || first == last)
                throw JsonError("expected an integer key, found \"" + text + "\"");
            return key;
        }
    }
};

}  // namespace Runtime
