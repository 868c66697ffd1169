#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/json/JsonError.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/time/DateTime.h"
#include "runtime/util/EnumNames.h"

// How each supported C++ type becomes a JSON token and back. A type is supported when
// JsonAdapter<T> is defined with
//   static nlohmann::ordered_json Write(const T&, JsonProfile);        // throws JsonError
//   static void Read(const nlohmann::ordered_json&, T&, JsonProfile);  // throws JsonError
// and optionally
//   static bool IsDefault(const T&);  // left out by the Game profile (absent: never left out)
//   static void Reset(T&);            // what a missing member becomes (absent: T{})
// Other folders may add adapters for their own value types the same way.

namespace Runtime {

using OrderedJson = nlohmann::ordered_json;

// The deepest nesting of arrays and objects that a text may have. Copying, comparing and writing a
// JSON value, and reading one into records, recurse once per level: a value nested tens of
// thousands of levels deep would overflow the stack. Texts deeper than this are refused where they
// are read, and writers refuse chains of objects deeper than this, so neither outside text nor the
// game's own objects can make a deeper value. The game's data nests a few dozen levels at most.
inline constexpr std::size_t JsonMaxDepth = 256;

template <class T>
struct JsonAdapter;

template <class T>
concept JsonWritable = requires(const T& value, JsonProfile profile) {
    { JsonAdapter<T>::Write(value, profile) } -> std::same_as<OrderedJson>;
};

template <class T>
concept JsonReadable = std::is_default_constructible_v<T> &&
                       requires(const OrderedJson& token, T& value, JsonProfile profile) {
                           JsonAdapter<T>::Read(token, value, profile);
                       };

template <class T>
concept JsonSerializable = JsonWritable<T> && JsonReadable<T>;

namespace detail {

// "expected <what>, found <the token's kind>"
[[noreturn]] void JsonThrowExpected(std::string_view expected, const OrderedJson& found);
// The message of an error of the JSON library, without the library's tag.
std::string JsonLibraryMessage(const std::exception& error);
std::int64_t JsonReadSigned(const OrderedJson& token, std::int64_t min, std::int64_t max, std::string_view what);
std::uint64_t JsonReadUnsigned(const OrderedJson& token, std::uint64_t max, std::string_view what);
OrderedJson JsonWriteDouble(double value);
OrderedJson JsonWriteFloat(float value);
double JsonReadDouble(const OrderedJson& token);
float JsonReadFloat(const OrderedJson& token);

// Shared objects can point back at themselves; writing one that is already being written is an
// error instead of endless recursion. A chain of objects deeper than JsonMaxDepth is an error too.
class JsonLoopGuard {
public:
    explicit JsonLoopGuard(const void* object);
    ~JsonLoopGuard();
    JsonLoopGuard(const JsonLoopGuard&) = delete;
    JsonLoopGuard& operator=(const JsonLoopGuard&) = delete;
};

// The authored text being read on this thread, or null (JsonSerializer sets it for one read).
const JsonSource* JsonAuthoredReading() noexcept;

// Makes `source` the text being read on this thread until the end of the scope; a text that is not
// authored hides an outer authored one.
class JsonReadingScope {
public:
    explicit JsonReadingScope(const JsonSource& source) noexcept;
    ~JsonReadingScope();
    JsonReadingScope(const JsonReadingScope&) = delete;
    JsonReadingScope& operator=(const JsonReadingScope&) = delete;

private:
    const JsonSource* _previous;
};

// Logs the member unless this text name and member name were logged before.
void JsonReportUnknownMember(const JsonSource& source, const std::type_info& record, std::string_view member);

template <JsonRecord T>
void JsonReportUnknownMembers(const OrderedJson& object, const JsonSource& source) {
    static const std::vector<std::string_view> known = [] {
        std::vector<std::string_view> names;
        std::apply([&](const auto&... member) { (names.push_back(member.name), ...); }, JsonMembersOf<T>());
        std::sort(names.begin(), names.end());
        return names;
    }();
    for (const auto& [key, item] : object.items()) {
        if (!std::binary_search(known.begin(), known.end(), std::string_view(key)))
            JsonReportUnknownMember(source, typeid(T), key);
    }
}

template <class T>
bool JsonIsDefault(const T& value) {
    if constexpr (requires { JsonAdapter<T>::IsDefault(value); })
        return JsonAdapter<T>::IsDefault(value);
    else
        return false;
}

template <class T>
void JsonReset(T& value) {
    if constexpr (requires { JsonAdapter<T>::Reset(value); })
        JsonAdapter<T>::Reset(value);
    else
        value = T{};
}

template <class T>
std::string JsonIntegerDescription() {
    std::string bits = std::to_string(sizeof(T) * 8) + "-bit";
    return std::is_signed_v<T> ? "a " + bits + " integer" : "an unsigned " + bits + " integer";
}

template <class Element, class Sink>
void JsonReadArray(const OrderedJson& token, JsonProfile profile, Sink&& sink) {
    if (!token.is_array()) JsonThrowExpected("an array", token);
    for (std::size_t i = 0; i < token.size(); ++i) {
        Element element{};
        try {
            JsonAdapter<Element>::Read(token[i], element, profile);
        } catch (JsonError& e) {
            e.PrependIndex(i);
            throw;
        }
        sink(std::move(element));
    }
}

template <class Map>
void JsonReadMap(const OrderedJson& token, Map& value, JsonProfile profile) {
    using Element = typename Map::mapped_type;
    if (!token.is_object()) JsonThrowExpected("an object", token);
    Map result;
    for (const auto& [key, item] : token.items()) {
        Element element{};
        try {
            JsonAdapter<Element>::Read(item, element, profile);
        } catch (JsonError& e) {
            e.PrependKey(key);
            throw;
        }
        result.insert_or_assign(key, std::move(element));
    }
    value = std::move(result);
}

template <class M>
bool JsonMemberAtDefault(const M& member, const typename M::MemberType& value) {
    if constexpr (M::hasDefault)
        return value == member.declaredDefault;
    else
        return JsonIsDefault(value);
}

template <class M>
void JsonResetMember(const M& member, typename M::MemberType& value) {
    if constexpr (M::hasDefault)
        value = member.declaredDefault;
    else
        JsonReset(value);
}

template <class M>
void JsonWriteMember(const M& member, const typename M::ClassType& record, OrderedJson& out, JsonProfile profile) {
    const auto& value = record.*member.pointer;
    OrderedJson token;
    if constexpr (M::hasConverter) {
        if (!member.converter.Write(token, value)) return;
    } else {
        if (profile == JsonProfile::Game && JsonMemberAtDefault(member, value)) return;
        try {
            token = JsonAdapter<typename M::MemberType>::Write(value, profile);
        } catch (JsonError& e) {
            e.PrependMember(member.name);
            throw;
        }
    }
    if (profile == JsonProfile::Game && token.is_null()) return;
    out[std::string(member.name)] = std::move(token);
}

// Converters work on the token with the library's own calls, whose errors become ours here, where
// the member's name can still be put on them.
template <class M>
typename M::MemberType JsonConvertMember(const M& member, const OrderedJson& token) {
    try {
        return member.converter.Read(token);
    } catch (const OrderedJson::exception& e) {
        throw JsonError(JsonLibraryMessage(e));
    }
}

template <class M>
void JsonReadMember(const M& member, const OrderedJson& object, typename M::ClassType& record, JsonProfile profile) {
    auto& value = record.*member.pointer;
    auto it = object.find(member.name);
    if (it == object.end()) {
        if (profile == JsonProfile::Game) JsonResetMember(member, value);
        return;
    }
    if (profile == JsonProfile::Game && it->is_null()) return;
    try {
        if constexpr (M::hasConverter)
            value = JsonConvertMember(member, *it);
        else
            JsonAdapter<typename M::MemberType>::Read(*it, value, profile);
    } catch (JsonError& e) {
        e.PrependMember(member.name);
        throw;
    }
}

}  // namespace detail

template <>
struct JsonAdapter<bool> {
    static OrderedJson Write(const bool& value, JsonProfile) { return value; }
    static void Read(const OrderedJson& token, bool& value, JsonProfile) {
        if (!token.is_boolean()) detail::JsonThrowExpected("true or false", token);
        value = token.get<bool>();
    }
    static bool IsDefault(const bool& value) { return !value; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonAdapter<T> {
    static OrderedJson Write(const T& value, JsonProfile) {
        if constexpr (std::is_signed_v<T>)
            return static_cast<std::int64_t>(value);
        else
            return static_cast<std::uint64_t>(value);
    }
    static void Read(const OrderedJson& token, T& value, JsonProfile) {
        if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(detail::JsonReadSigned(token, std::numeric_limits<T>::min(),
                                                          std::numeric_limits<T>::max(),
                                                          detail::JsonIntegerDescription<T>()));
        else
            value = static_cast<T>(
                detail::JsonReadUnsigned(token, std::numeric_limits<T>::max(), detail::JsonIntegerDescription<T>()));
    }
    static bool IsDefault(const T& value) { return value == 0; }
};

template <>
struct JsonAdapter<double> {
    static OrderedJson Write(const double& value, JsonProfile) { return detail::JsonWriteDouble(value); }
    static void Read(const OrderedJson& token, double& value, JsonProfile) { value = detail::JsonReadDouble(token); }
    static bool IsDefault(const double& value) { return value == 0.0; }
};

template <>
struct JsonAdapter<float> {
    static OrderedJson Write(const float& value, JsonProfile) { return detail::JsonWriteFloat(value); }
    static void Read(const OrderedJson& token, float& value, JsonProfile) { value = detail::JsonReadFloat(token); }
    static bool IsDefault(const float& value) { return value == 0.0f; }
};

// Texts are never left out, not even empty ones: only a none optional text is.
template <>
struct JsonAdapter<std::string> {
    static OrderedJson Write(const std::string& value, JsonProfile) { return value; }
    static void Read(const OrderedJson& token, std::string& value, JsonProfile) {
        if (!token.is_string()) detail::JsonThrowExpected("a string", token);
        value = token.get_ref<const std::string&>();
    }
};

template <NamedEnum E>
struct JsonAdapter<E> {
    using Underlying = std::underlying_type_t<E>;

    static OrderedJson Write(const E& value, JsonProfile profile) {
        if (profile == JsonProfile::Game) {
            // A value without a member (a number cast in) can only be written as its number.
            if (auto name = EnumName(value)) return std::string(*name);
        }
        return JsonAdapter<Underlying>::Write(static_cast<Underlying>(value), profile);
    }
    static void Read(const OrderedJson& token, E& value, JsonProfile profile) {
        if (token.is_string()) {
            if (auto parsed = EnumParse<E>(token.get_ref<const std::string&>(), true)) {
                value = *parsed;
                return;
            }
        } else if (token.is_number()) {
            Underlying number{};
            JsonAdapter<Underlying>::Read(token, number, profile);
            value = static_cast<E>(number);
            return;
        }
        detail::JsonThrowExpected("a member name or number of " + std::string(EnumTypeName<E>()), token);
    }
    static bool IsDefault(const E& value) { return value == E{}; }
};

template <>
struct JsonAdapter<DateTime> {
    static OrderedJson Write(const DateTime& value, JsonProfile) { return value.ToIso8601(); }
    static void Read(const OrderedJson& token, DateTime& value, JsonProfile) {
        if (token.is_string()) {
            if (auto parsed = DateTime::TryParseIso8601(token.get_ref<const std::string&>())) {
                value = *parsed;
                return;
            }
        }
        detail::JsonThrowExpected("an ISO 8601 date and time", token);
    }
    static bool IsDefault(const DateTime& value) { return value.Ticks() == 0; }
};

// A dynamic token is kept as it stands; only a null one counts as none.
template <>
struct JsonAdapter<OrderedJson> {
    static OrderedJson Write(const OrderedJson& value, JsonProfile) { return value; }
    static void Read(const OrderedJson& token, OrderedJson& value, JsonProfile) { value = token; }
    static bool IsDefault(const OrderedJson& value) { return value.is_null(); }
};

template <JsonRecord T>
struct JsonAdapter<T> {
    static OrderedJson Write(const T& value, JsonProfile profile) {
        OrderedJson out = OrderedJson::object();
        std::apply([&](const auto&... member) { (detail::JsonWriteMember(member, value, out, profile), ...); },
                   JsonMembersOf<T>());
        return out;
    }
    static void Read(const OrderedJson& token, T& value, JsonProfile profile) {
        if (!token.is_object()) detail::JsonThrowExpected("an object", token);
        if (const JsonSource* authored = detail::JsonAuthoredReading())
            detail::JsonReportUnknownMembers<T>(token, *authored);
        std::apply([&](const auto&... member) { (detail::JsonReadMember(member, token, value, profile), ...); },
                   JsonMembersOf<T>());
    }
    static bool IsDefault(const T& value) {
        return std::apply(
            [&](const auto&... member) { return (detail::JsonMemberAtDefault(member, value.*member.pointer) && ...); },
            JsonMembersOf<T>());
    }
    static void Reset(T& value) {
        std::apply([&](const auto&... member) { (detail::JsonResetMember(member, value.*member.pointer), ...); },
                   JsonMembersOf<T>());
    }
};

template <class T>
struct JsonAdapter<std::optional<T>> {
    static OrderedJson Write(const std::optional<T>& value, JsonProfile profile) {
        if (!value) return nullptr;
        return JsonAdapter<T>::Write(*value, profile);
    }
    static void Read(const OrderedJson& token, std::optional<T>& value, JsonProfile profile) {
        if (token.is_null()) {
            value.reset();
            return;
        }
        T result{};
        JsonAdapter<T>::Read(token, result, profile);
        value = std::move(result);
    }
    static bool IsDefault(const std::optional<T>& value) { return !value.has_value(); }
    static void Reset(std::optional<T>& value) { value.reset(); }
};

template <class T>
struct JsonAdapter<std::shared_ptr<T>> {
    static OrderedJson Write(const std::shared_ptr<T>& value, JsonProfile profile) {
        if (!value) return nullptr;
        detail::JsonLoopGuard guard(value.get());
        return JsonAdapter<std::remove_const_t<T>>::Write(*value, profile);
    }
    // A new object every time: the old one may be shared with someone who does not expect it to change.
    static void Read(const OrderedJson& token, std::shared_ptr<T>& value, JsonProfile profile) {
        if (token.is_null()) {
            value.reset();
            return;
        }
        auto result = std::make_shared<std::remove_const_t<T>>();
        JsonAdapter<std::remove_const_t<T>>::Read(token, *result, profile);
        value = std::move(result);
    }
    static bool IsDefault(const std::shared_ptr<T>& value) { return value == nullptr; }
    static void Reset(std::shared_ptr<T>& value) { value.reset(); }
};

template <class T>
struct JsonAdapter<std::unique_ptr<T>> {
    static OrderedJson Write(const std::unique_ptr<T>& value, JsonProfile profile) {
        if (!value) return nullptr;
        return JsonAdapter<T>::Write(*value, profile);
    }
    static void Read(const OrderedJson& token, std::unique_ptr<T>& value, JsonProfile profile) {
        if (token.is_null()) {
            value.reset();
            return;
        }
        auto result = std::make_unique<T>();
        JsonAdapter<T>::Read(token, *result, profile);
        value = std::move(result);
    }
    static bool IsDefault(const std::unique_ptr<T>& value) { return value == nullptr; }
    static void Reset(std::unique_ptr<T>& value) { value.reset(); }
};

// Lists, sets and maps are never left out, not even empty ones; where absence matters the member is
// an optional list. Elements and entries are written as they are, nulls included.
template <class T, class A>
struct JsonAdapter<std::vector<T, A>> {
    static OrderedJson Write(const std::vector<T, A>& value, JsonProfile profile) {
        OrderedJson out = OrderedJson::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            const T& element = value[i];
            try {
                out.push_back(JsonAdapter<T>::Write(element, profile));
            } catch (JsonError& e) {
                e.PrependIndex(i);
                throw;
            }
        }
        return out;
    }
    static void Read(const OrderedJson& token, std::vector<T, A>& value, JsonProfile profile) {
        std::vector<T, A> result;
        if (token.is_array()) result.reserve(token.size());
        detail::JsonReadArray<T>(token, profile, [&](T&& element) { result.push_back(std::move(element)); });
        value = std::move(result);
    }
};

template <class T, class C, class A>
struct JsonAdapter<std::set<T, C, A>> {
    static OrderedJson Write(const std::set<T, C, A>& value, JsonProfile profile) {
        OrderedJson out = OrderedJson::array();
        std::size_t i = 0;
        for (const T& element : value) {
            try {
                out.push_back(JsonAdapter<T>::Write(element, profile));
            } catch (JsonError& e) {
                e.PrependIndex(i);
                throw;
            }
            ++i;
        }
        return out;
    }
    static void Read(const OrderedJson& token, std::set<T, C, A>& value, JsonProfile profile) {
        std::set<T, C, A> result;
        detail::JsonReadArray<T>(token, profile, [&](T&& element) { result.insert(std::move(element)); });
        value = std::move(result);
    }
};

template <class T, class C, class A>
struct JsonAdapter<std::map<std::string, T, C, A>> {
    using Map = std::map<std::string, T, C, A>;
    static OrderedJson Write(const Map& value, JsonProfile profile) {
        OrderedJson out = OrderedJson::object();
        for (const auto& [key, element] : value) {
            try {
                out[key] = JsonAdapter<T>::Write(element, profile);
            } catch (JsonError& e) {
                e.PrependKey(key);
                throw;
            }
        }
        return out;
    }
    static void Read(const OrderedJson& token, Map& value, JsonProfile profile) { detail::JsonReadMap(token, value, profile); }
};

template <class T, class H, class E, class A>
struct JsonAdapter<std::unordered_map<std::string, T, H, E, A>> {
    using Map = std::unordered_map<std::string, T, H, E, A>;
    // Written in key order, so that the same map always gives the same text.
    static OrderedJson Write(const Map& value, JsonProfile profile) {
        std::vector<const typename Map::value_type*> entries;
        entries.reserve(value.size());
        for (const auto& entry : value) entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        OrderedJson out = OrderedJson::object();
        for (const auto* entry : entries) {
            try {
                out[entry->first] = JsonAdapter<T>::Write(entry->second, profile);
            } catch (JsonError& e) {
                e.PrependKey(entry->first);
                throw;
            }
        }
        return out;
    }
    static void Read(const OrderedJson& token, Map& value, JsonProfile profile) { detail::JsonReadMap(token, value, profile); }
};

}  // namespace Runtime
