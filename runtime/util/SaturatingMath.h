#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Runtime {

// Counters, item amounts and scores are fed by data and by remote variables: sums stick at the ends of
// the range instead of overflowing (which is undefined for signed integers).
template <class T>
    requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
    requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr T SaturatingSubtract(T a, std::type_identity_t<T> b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
    requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr T SaturatingMultiply(T a, std::type_identity_t<T> b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace Runtime
