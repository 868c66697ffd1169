#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// From a board event's name to the presenter routine that shows it, built once when the table wakes.
// An event the table shows nothing for is silent; one it does not know goes to the fallback.
class BoardEventTable {
public:
    using Handler = std::function<Runtime::Task<>(ContextPtr eventContext, Runtime::CancellationToken token)>;

    void Add(const std::string& eventName, Handler handler);
    void Silence(const std::string& eventName);
    void SetFallback(std::function<Runtime::Task<>(const std::string& eventName, ContextPtr eventContext,
                                                   Runtime::CancellationToken token)> fallback);

    bool Knows(const std::string& eventName) const { return _handlers.contains(eventName); }
    Runtime::Task<> Dispatch(const std::string& eventName, ContextPtr eventContext, Runtime::CancellationToken token) const;

private:
    std::unordered_map<std::string, Handler> _handlers;
    std::function<Runtime::Task<>(const std::string&, ContextPtr, Runtime::CancellationToken)> _fallback;
};

}  // namespace Tarnwick::Spades
