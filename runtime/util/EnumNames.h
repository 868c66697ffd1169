#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Member names of enumerations, declared once beside the enumeration:
//
//   namespace Tarnwick { enum class BackendEnvironment { Dev = 0, Live = 1 }; }
//   RUNTIME_ENUM_NAMES(Tarnwick::BackendEnvironment, "Tarnwick.BackendEnvironment", Dev, Live)
//
// The JSON helper writes enumerations by these names, the context dictionary shows them, and data
// tables name enumeration values by them. The macro must be used at global scope.

namespace Runtime {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

template <class E>
struct EnumTraits {
    static constexpr bool defined = false;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && EnumTraits<E>::defined;

template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
    return EnumTraits<E>::fullName;
}

template <NamedEnum E>
constexpr const auto& EnumMembers() {
    return EnumTraits<E>::members;
}

// The declared name of a value; none for a value without a member (a cast from a number).
template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
    for (const auto& m : EnumTraits<E>::members)
        if (m.value == value) return m.name;
    return std::nullopt;
}

// The member of exactly that name (case and spaces count, numbers are not read); none otherwise.
template <NamedEnum E>
constexpr std::optional<E> EnumNamed(std::string_view name) {
    for (const auto& m : EnumTraits<E>::members)
        if (m.name == name) return m.value;
    return std::nullopt;
}

// The name when there is one, else the number in decimal (as a printed enumeration value reads).
template <NamedEnum E>
std::string EnumToString(E value) {
    if (auto name = EnumName(value)) return std::string(*name);
    return std::to_string(static_cast<std::int64_t>(value));
}

namespace detail {
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}
inline std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace detail

// Parses a member name (exactly, or ignoring letter case) or a decimal integer; an integer gives the
// value of that number even when no member has it. None when the text is neither.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view text, bool ignoreCase) {
    text = detail::TrimSpaces(text);
    for (const auto& m : EnumTraits<E>::members) {
        if (ignoreCase ? detail::EqualsIgnoreCase(m.name, text) : m.name == text) return m.value;
    }
    std::int64_t number = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, number);
    if (ec == std::errc() && ptr == last && first != last) {
        using U = std::underlying_type_t<E>;
        if (number >= static_cast<std::int64_t>(std::numeric_limits<U>::min()) &&
            (number < 0 || static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(std::numeric_limits<U>::max())))
            return static_cast<E>(static_cast<U>(number));
    }
    return std::nullopt;
}

}  // namespace Runtime

#define RUNTIME_ENUM_PARENS ()
#define RUNTIME_ENUM_EXPAND(...) RUNTIME_ENUM_EXPAND3(RUNTIME_ENUM_EXPAND3(RUNTIME_ENUM_EXPAND3(RUNTIME_ENUM_EXPAND3(__VA_ARGS__))))
#define RUNTIME_ENUM_EXPAND3(...) RUNTIME_ENUM_EXPAND2(RUNTIME_ENUM_EXPAND2(RUNTIME_ENUM_EXPAND2(RUNTIME_ENUM_EXPAND2(__VA_ARGS__))))
#define RUNTIME_ENUM_EXPAND2(...) RUNTIME_ENUM_EXPAND1(RUNTIME_ENUM_EXPAND1(RUNTIME_ENUM_EXPAND1(RUNTIME_ENUM_EXPAND1(__VA_ARGS__))))
#define RUNTIME_ENUM_EXPAND1(...) __VA_ARGS__
#define RUNTIME_ENUM_FOR_EACH(T, ...) __VA_OPT__(RUNTIME_ENUM_EXPAND(RUNTIME_ENUM_FOR_EACH_HELPER(T, __VA_ARGS__)))
#define RUNTIME_ENUM_FOR_EACH_HELPER(T, a1, ...) \
    ::Runtime::EnumMember<T>{T::a1, #a1}, __VA_OPT__(RUNTIME_ENUM_FOR_EACH_AGAIN RUNTIME_ENUM_PARENS(T, __VA_ARGS__))
#define RUNTIME_ENUM_FOR_EACH_AGAIN() RUNTIME_ENUM_FOR_EACH_HELPER

#define RUNTIME_ENUM_NAMES(Type, FullName, ...)                                                   \
    template <>                                                                                   \
    struct Runtime::EnumTraits<Type> {                                                            \
        static constexpr bool defined = true;                                                     \
        static constexpr std::string_view fullName = FullName;                                    \
        static constexpr auto members = std::to_array<::Runtime::EnumMember<Type>>({             \
            RUNTIME_ENUM_FOR_EACH(Type, __VA_ARGS__)});                                           \
    };
