/*
 * Runs a synchronous Execute behind the awaitable interface; the task completes once Execute has
 * returned.
 */
#include "rules/objectives/ActionBases.h"

namespace Tarnwick {

Runtime::Task<> ImmediateAction::ExecuteAwaitable(std::int64_t calculatedValue, std::string content,
                                                  ContextPtr context) {
    Execute(calculatedValue, content, context);
    co_return;
}

}  // namespace Tarnwick
