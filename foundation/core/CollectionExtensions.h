#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/util/Random.h"

namespace CollectionExtensionsDetail {
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsArray<T[N]> : std::true_type {};
template <class T, std::size_t E>
struct IsArray<std::span<T, E>> : std::true_type {};

template <class C>
concept List = IsList<std::remove_cvref_t<C>>::value;
template <class C>
concept Array = IsArray<std::remove_cvref_t<C>>::value;

// The index form when the action takes (index, element), else the element alone.
template <class F, class E>
void Visit(F& action, std::size_t index, E& element) {
    if constexpr (std::invocable<F&, std::int32_t, E&>)
        action(static_cast<std::int32_t>(index), element);
    else
        action(element);
}
}  // namespace CollectionExtensionsDetail

// Small generic operations on arrays, lists and sequences.
class CollectionExtensions {
public:
    // A sequence is enumerated once, in order; the same sequence comes back for chaining. Errors of the
    // action reach the caller.
    template <std::ranges::input_range R, class F>
        requires(!CollectionExtensionsDetail::List<R> && !CollectionExtensionsDetail::Array<R>)
    static R&& each(R&& sequence, F&& action) {
        for (auto&& element : sequence) action(element);
        return std::forward<R>(sequence);
    }

    // An array from index 0 upwards; the action takes the element, or (32-bit index, element).
    template <CollectionExtensionsDetail::Array A, class F>
    static void each(A&& array, F&& action) {
        const std::size_t count = std::size(array);
        for (std::size_t i = 0; i < count; ++i) CollectionExtensionsDetail::Visit(action, i, array[i]);
    }

    // A list by index while the index is below the list's current count, read again before every
    // step, so elements the action appends are visited too. The action gets a copy of the element:
    // an append may move the list's storage, and a reference into it would dangle.
    template <CollectionExtensionsDetail::List L, class F>
    static void each(L&& list, F&& action) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto element = list[i];
            CollectionExtensionsDetail::Visit(action, i, element);
        }
    }

    // The first element, or the element type's default (none, 0, false) when the list is empty.
    template <std::ranges::random_access_range L>
    static std::ranges::range_value_t<L> FirstItem(const L& list) {
        if (std::ranges::empty(list)) return {};
        return *std::ranges::begin(list);
    }

    template <std::ranges::random_access_range L>
    static std::ranges::range_value_t<L> LastItem(const L& list) {
        if (std::ranges::empty(list)) return {};
        return *(std::ranges::begin(list) + (std::ranges::size(list) - 1));
    }

    // Whether an element equals `element` (the element type's own equality), in order.
    template <std::ranges::input_range C, class T>
    static bool Contains(const C& array, const T& element) {
        for (const auto& candidate : array)
            if (candidate == element) return true;
        return false;
    }

    // An absent array holds nothing.
    template <std::ranges::input_range C, class T>
    static bool Contains(const C* array, const T& element) {
        return array != nullptr && Contains(*array, element);
    }

    // The first element, in order, that passes the test; the element type's default when none does.
    template <std::ranges::input_range C, class Test>
    static std::ranges::range_value_t<C> Find(const C& array, Test&& test) {
        for (const auto& element : array)
            if (test(element)) return element;
        return {};
    }

    // Alternating keys and values to a new context: (k0, v0, k1, v1, ...). A later equal key
    // overwrites an earlier one; a last key without a value is ignored. A key position that holds
    // anything but a text is an error (std::invalid_argument naming the position).
    static Tarnwick::ContextPtr ToParameters(const std::vector<Tarnwick::Value>& objects);

    // Uniform in-place shuffle (Fisher-Yates: every order equally likely) with the engine's shared
    // generator, so a seeded generator gives a repeatable deal.
    template <std::ranges::random_access_range L>
    static void Shuffle(L&& list) {
        Shuffle(std::forward<L>(list), Runtime::Random::Shared());
    }

    template <std::ranges::random_access_range L>
    static void Shuffle(L&& list, Runtime::Random& random) {
        const auto count = static_cast<std::size_t>(std::ranges::size(list));
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::length_error("Shuffle: the list is too long");
        auto first = std::ranges::begin(list);
        for (std::size_t i = count; i-- > 1;) {
            const auto j = static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(i + 1)));
            if (j != i) std::ranges::iter_swap(first + static_cast<std::ptrdiff_t>(i), first + static_cast<std::ptrdiff_t>(j));
        }
    }
};

// The utility package's name for the same helpers.
namespace com::tarnwick::utilities {
using CollectionExtensions = ::CollectionExtensions;
}
