#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "rules/objectives/IAction.h"
#include "rules/objectives/IAwaitableAction.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The two registries of an action library: plain actions and awaitable actions, each by name.
using PlainActionMap = std::map<std::string, std::shared_ptr<IAction>, std::less<>>;
using AwaitableActionMap = std::map<std::string, std::shared_ptr<IAwaitableAction>, std::less<>>;

// An action whose work is done at once: awaited, it runs its plain form and is over. A failure of that
// run is the task's, so the awaitable path reports it where it reports every other failed action.
class ImmediateAction : public IAction, public IAwaitableAction {
public:
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

// One object serves both paths under one name; writing a name that is already there replaces it.
template <class T>
void RegisterPlainAndAwaitable(std::string_view name, const std::shared_ptr<T>& action, PlainActionMap& plain,
                               AwaitableActionMap& awaitable) {
    plain.insert_or_assign(std::string(name), action);
    awaitable.insert_or_assign(std::string(name), action);
}

}  // namespace Tarnwick
