#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

// Member tables: each stored record lists its JSON members once, beside the record, in the record's
// own namespace (the table is found by argument-dependent lookup):
//
//   namespace Tarnwick {
//   struct ObjectiveState {
//       int progress = 0;
//       std::string id;
//       std::optional<std::vector<int>> steps;
//       Suit suit = Suit::Spade;
//   };
//   RUNTIME_JSON_MEMBERS(ObjectiveState,
//       (progress, "progress"),
//       (id, "id", "none"),                                     // declared default
//       (steps, "steps"),
//       (suit, "suit", Runtime::JsonWith(MySuitConverter{})))   // a member's own converter
//   }
//
// Each entry is (member, "json name" [, declared default] [, Runtime::JsonWith(converter)]). Without a
// declared default a member's default is its type's zero value (0, false, none, empty text, the
// record with every member at its default). Records must be default-constructible.

namespace Runtime {

// Two ways of writing and reading the same tables.
//  Game:  enumerations by name (read by name in any case, or by number); none members left out and
//         JSON nulls skipped (the member keeps its value); members at their default left out; a
//         member that the text lacks is set to its default, whatever the constructor gave it.
//  Plain: every member written, none as null, enumerations as numbers (read from numbers or names);
//         a JSON null is taken as none (an error for a member that cannot be none); a member that the
//         text lacks keeps its constructed value.
// Both skip members they do not know (authored texts report them, see JsonSource).
enum class JsonProfile { Game, Plain };

// Where a text comes from, told to the reader. `name` is the file or stored key that the reader's
// errors name. Authored texts are written by people (the data files the game ships, configuration
// typed in by hand): in them a member that no table knows is most likely a typo that would silently
// read as its default, so each one is logged as a warning, once per process for each text name and
// member name. Stored records (saves, caches, the store's entries) are written by the game itself and
// may carry members of other versions: nothing is logged for them. Either way the values read are
// the same.
struct JsonSource {
    std::string name;
    bool authored = false;

    JsonSource() = default;
    JsonSource(std::string_view sourceName) : name(sourceName) {}
    JsonSource(const std::string& sourceName) : name(sourceName) {}
    JsonSource(const char* sourceName) : name(sourceName) {}

    static JsonSource Authored(std::string_view sourceName) {
        JsonSource source(sourceName);
        source.authored = true;
        return source;
    }
};

template <class T>
struct JsonTag {};

// A member's own converter, used in place of its type's rules in both profiles. A converter has
//   M    Read(const nlohmann::ordered_json& token) const;              // throws JsonError
//   bool Write(nlohmann::ordered_json& out, const M& value) const;    // false: write no member
template <class C, class M>
concept JsonMemberConverter = requires(const C& c, const nlohmann::ordered_json& token, nlohmann::ordered_json& out,
                                       const M& value) {
    { c.Read(token) } -> std::convertible_to<M>;
    { c.Write(out, value) } -> std::same_as<bool>;
};

template <class C>
struct JsonWithConverter {
    C converter;
};

template <class C>
constexpr JsonWithConverter<std::decay_t<C>> JsonWith(C&& converter) {
    return {std::forward<C>(converter)};
}

struct JsonNoConverter {};

// One row of a member table.
template <class Class, class M, bool HasDefault, class Converter>
struct JsonMember {
    using ClassType = Class;
    using MemberType = M;
    static constexpr bool hasDefault = HasDefault;
    static constexpr bool hasConverter = !std::is_same_v<Converter, JsonNoConverter>;

    std::string_view name;
    M Class::*pointer;
    std::conditional_t<HasDefault, M, std::nullptr_t> declaredDefault{};
    [[no_unique_address]] Converter converter{};
};

namespace detail {

template <class T>
struct IsConverterWrapper : std::false_type {};
template <class C>
struct IsConverterWrapper<JsonWithConverter<C>> : std::true_type {};

template <class Class, class M, class Converter, class... Rest>
auto JsonFieldBuild(std::string_view name, M Class::*pointer, Converter converter, Rest&&... rest) {
    static_assert(std::is_same_v<Converter, JsonNoConverter> || JsonMemberConverter<Converter, M>,
                  "a member converter needs M Read(const ordered_json&) const and "
                  "bool Write(ordered_json&, const M&) const");
    if constexpr (sizeof...(Rest) == 0) {
        return JsonMember<Class, M, false, Converter>{name, pointer, nullptr, std::move(converter)};
    } else {
        static_assert(sizeof...(Rest) == 1, "a member takes at most one declared default and one converter");
        return JsonMember<Class, M, true, Converter>{name, pointer, M(std::forward<Rest>(rest)...),
                                                     std::move(converter)};
    }
}

}  // namespace detail

// JsonField("name", &Record::member [, default] [, JsonWith(converter)]), in any order after the pointer.
template <class Class, class M, class... Args>
auto JsonField(std::string_view name, M Class::*pointer, Args&&... args) {
    static_assert(sizeof...(Args) <= 2, "a member takes at most one declared default and one converter");
    constexpr std::size_t converters = (std::size_t{0} + ... + detail::IsConverterWrapper<std::decay_t<Args>>::value);
    static_assert(converters <= 1, "a member takes at most one converter");
    if constexpr (converters == 0) {
        return detail::JsonFieldBuild(name, pointer, JsonNoConverter{}, std::forward<Args>(args)...);
    } else if constexpr (sizeof...(Args) == 1) {
        return detail::JsonFieldBuild(name, pointer, std::move(args.converter)...);
    } else {
        auto pick = [&](auto&& first, auto&& second) {
            if constexpr (detail::IsConverterWrapper<std::decay_t<decltype(first)>>::value)
                return detail::JsonFieldBuild(name, pointer, std::move(first.converter),
                                              std::forward<decltype(second)>(second));
            else
                return detail::JsonFieldBuild(name, pointer, std::move(second.converter),
                                              std::forward<decltype(first)>(first));
        };
        return pick(std::forward<Args>(args)...);
    }
}

// A record has a table when RuntimeJsonMembers(JsonTag<T>) is found for it.
template <class T>
concept JsonRecord = requires { RuntimeJsonMembers(JsonTag<T>{}); };

template <JsonRecord T>
const auto& JsonMembersOf() {
    return RuntimeJsonMembers(JsonTag<T>{});
}

}  // namespace Runtime

#define RUNTIME_JSON_PARENS ()
#define RUNTIME_JSON_EXPAND(...) RUNTIME_JSON_EXPAND3(RUNTIME_JSON_EXPAND3(RUNTIME_JSON_EXPAND3(RUNTIME_JSON_EXPAND3(__VA_ARGS__))))
#define RUNTIME_JSON_EXPAND3(...) RUNTIME_JSON_EXPAND2(RUNTIME_JSON_EXPAND2(RUNTIME_JSON_EXPAND2(RUNTIME_JSON_EXPAND2(__VA_ARGS__))))
#define RUNTIME_JSON_EXPAND2(...) RUNTIME_JSON_EXPAND1(RUNTIME_JSON_EXPAND1(RUNTIME_JSON_EXPAND1(RUNTIME_JSON_EXPAND1(__VA_ARGS__))))
#define RUNTIME_JSON_EXPAND1(...) __VA_ARGS__
#define RUNTIME_JSON_UNPAREN(...) __VA_ARGS__
#define RUNTIME_JSON_ENTRY(T, entry) RUNTIME_JSON_ENTRY_I(T, RUNTIME_JSON_UNPAREN entry)
#define RUNTIME_JSON_ENTRY_I(T, ...) RUNTIME_JSON_ENTRY_II(T, __VA_ARGS__)
#define RUNTIME_JSON_ENTRY_II(T, member, name, ...) ::Runtime::JsonField(name, &T::member __VA_OPT__(, ) __VA_ARGS__)
#define RUNTIME_JSON_FOR_EACH(T, ...) __VA_OPT__(RUNTIME_JSON_EXPAND(RUNTIME_JSON_FOR_EACH_HELPER(T, __VA_ARGS__)))
#define RUNTIME_JSON_FOR_EACH_HELPER(T, entry, ...) \
    RUNTIME_JSON_ENTRY(T, entry) __VA_OPT__(, RUNTIME_JSON_FOR_EACH_AGAIN RUNTIME_JSON_PARENS(T, __VA_ARGS__))
#define RUNTIME_JSON_FOR_EACH_AGAIN() RUNTIME_JSON_FOR_EACH_HELPER

// Declares the member table of Type; use it in Type's namespace, after Type is complete.
#define RUNTIME_JSON_MEMBERS(Type, ...)                                                          \
    [[maybe_unused]] inline const auto& RuntimeJsonMembers(::Runtime::JsonTag<Type>) {           \
        static const auto members = std::make_tuple(RUNTIME_JSON_FOR_EACH(Type, __VA_ARGS__));  \
        return members;                                                                          \
    }
