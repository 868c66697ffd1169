#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades::ResultContextReads {

// A typed read of an event context for a results screen. The contexts come from the board and the
// controller, so a key of the wrong type is bad data, not a fault of the screen: it is logged under the
// screen's name and read as absent, and the screen shows what it can.
template <class T>
bool Read(const Context* context, std::string_view key, T& out, std::string_view screen) {
    if (!context) return false;
    try {
        return context->TryGetAs(key, out);
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error(std::string(screen) + ": the context's \"" + std::string(key) +
                                    "\" cannot be read: " + error.what());
        out = T{};
        return false;
    }
}

template <class T>
bool Read(const ContextPtr& context, std::string_view key, T& out, std::string_view screen) {
    return Read(context.get(), key, out, screen);
}

}  // namespace Tarnwick::Spades::ResultContextReads
