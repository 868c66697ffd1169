/*
 * Maps event names to handlers and runs the one that matches, or else the fallback, or else
 * nothing.
 */
#include "table/controller/BoardEventTable.h"

#include <utility>

#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick::Spades {

void BoardEventTable::Add(const std::string& eventName, Handler handler) { _handlers[eventName] = std::move(handler); }

// A silenced event still has an entry, so it never reaches the fallback. A later Add under the
// same name replaces it.
void BoardEventTable::Silence(const std::string& eventName) {
    _handlers[eventName] = [](ContextPtr, Runtime::CancellationToken) { return Runtime::CompletedTask(); };
}

void BoardEventTable::SetFallback(
    std::function<Runtime::Task<>(const std::string&, ContextPtr, Runtime::CancellationToken)> fallback) {
    _fallback = std::move(fallback);
}

// Hands back the handler's own task, so awaiting it waits for that handler; an unknown event
// without a fallback completes at once.
Runtime::Task<> BoardEventTable::Dispatch(const std::string& eventName, ContextPtr eventContext,
                                          Runtime::CancellationToken token) const {
    if (const auto found = _handlers.find(eventName); found != _handlers.end())
        return found->second(std::move(eventContext), std::move(token));
    if (_fallback) return _fallback(eventName, std::move(eventContext), std::move(token));
    return Runtime::CompletedTask();
}

}  // namespace Tarnwick::Spades
