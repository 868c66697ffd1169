#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The named operations that data rows run: event-action rows, the completion actions of statistic
// progress tracks and the game's own code. Names are exact, case-sensitive texts; an unknown name is
// logged and skipped, never an error. The declaration order is the slot order other parts of the game
// rely on.
//
// Contexts: actions read and write the caller's very context, so a later action (and whoever raised
// the event) sees what an earlier one wrote. A none context is read as an empty one that only the
// action itself sees.
class IActionLibrary {
public:
    virtual ~IActionLibrary() = default;

    // 0: runs the plain action of that name; an error inside the action reaches the caller.
    virtual void Execute(std::string_view actionType, std::int64_t calculatedValue, std::string_view content,
                         const ContextPtr& context) = 0;
    // 1: runs the awaitable action of that name. Never fails: an error of the action is logged and the
    // task completes normally. Takes its arguments by value: the work may outlast the caller's frame.
    virtual Runtime::Task<> ExecuteAwaitable(std::string actionType, std::int64_t calculatedValue, std::string content,
                                             ContextPtr context) = 0;
};

}  // namespace Tarnwick
