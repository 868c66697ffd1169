#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/core/Event.h"

namespace Tarnwick::Extensions {

namespace detail {
// Through the registered IDebug; before start-up has registered one, to the platform console, so that
// nothing raised by a subscriber is ever lost. No category means the logger's default one.
void LogException(const std::exception_ptr& error, std::optional<std::string_view> category = std::nullopt);
void LogError(std::string_view text, std::optional<std::string_view> category = std::nullopt);
}  // namespace detail

// Calls every subscriber of a multicast callback even when one of them throws: the error is logged in
// the default category and the next subscriber runs. For callbacks that the game raises on behalf of
// others, where one faulty listener must not silence the rest or reach the raiser.
class EventExtensions {
public:
    template <class... Args, class... Params>
    static void SafeInvoke(Runtime::Event<Args...>& a, Params&&... params) {
        a.InvokeCatching([](std::exception_ptr error) { detail::LogException(error); },
                         std::forward<Params>(params)...);
    }

    // A single callback; an empty one does nothing.
    template <class... Args, class... Params>
    static void SafeInvoke(const std::function<void(Args...)>& a, Params&&... params) {
        if (!a) return;
        try {
            a(std::forward<Params>(params)...);
        } catch (...) {
            detail::LogException(std::current_exception());
        }
    }
};

}  // namespace Tarnwick::Extensions
