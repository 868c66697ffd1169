#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// One awaitable action of the action library: the awaitable path of event actions waits for it before
// the next action of the row starts.
class IAwaitableAction {
public:
    virtual ~IAwaitableAction() = default;

    // 0: takes its arguments by value, since the work may outlast the caller's frame.
    virtual Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) = 0;
};

}  // namespace Tarnwick
