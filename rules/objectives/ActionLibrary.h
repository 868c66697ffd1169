#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/IGameSystemsContainer.h"
#include "rules/objectives/ActionBases.h"
#include "rules/objectives/IAction.h"
#include "rules/objectives/IActionLibrary.h"
#include "rules/objectives/IAwaitableAction.h"

namespace Tarnwick {

// The registry of named actions, with the actions every game built on the rules has: logging, the
// inventory, statistics, data events, bus posts and waiting. The game's own library derives from this
// one and writes its actions into the two maps after this constructor has run; writing a name that is
// already there replaces that entry (in that map only).
//
// Actions fetch their services from the container each time they run, so the library can be built
// before those services exist; an action whose service is not registered yet fails with the
// container's lookup error. The container is held weakly: the library is itself one of its services,
// and a strong reference would keep both alive for ever.
class ActionLibrary : public IActionLibrary {
public:
    static constexpr std::string_view debugCategory = "Actions";

    // Throws std::invalid_argument for a missing container.
    explicit ActionLibrary(const std::shared_ptr<IGameSystemsContainer>& gameSystems);

    // An unknown name is logged as an error in "Actions" and nothing runs.
    void Execute(std::string_view actionType, std::int64_t calculatedValue, std::string_view content,
                 const ContextPtr& context) final;
    // An unknown name is logged like Execute; an error of the action is logged as an exception and the
    // task still completes normally.
    Runtime::Task<> ExecuteAwaitable(std::string actionType, std::int64_t calculatedValue, std::string content,
                                     ContextPtr context) final;

    // What the actions share: the container they fetch their services from when they run.
    // An action takes it over with `using ServiceAction::ServiceAction;`.
    class ServiceAction {
    public:
        explicit ServiceAction(std::weak_ptr<IGameSystemsContainer> gameSystems) : _gameSystems(std::move(gameSystems)) {}

    protected:
        // The service registered for T; throws when the container is gone or T is not registered.
        template <class T>
        std::shared_ptr<T> Get() const {
            return RequireContainer(_gameSystems)->template Get<T>();
        }

        std::weak_ptr<IGameSystemsContainer> _gameSystems;
    };

    // Writes "calculatedValue" into the context and logs the content with its placeholders filled from
    // the context, as a plain line (kept in debug mode only). Awaited, it then waits calculatedValue
    // milliseconds of game time.
    class Log final : public IAction, public IAwaitableAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
        Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
    };

    // Adds calculatedValue items of the type named by the content; a negative number is logged and
    // refused.
    class InventoryAdd final : public ImmediateAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    };

    // Removes calculatedValue items of the type named by the content, never more than the player holds;
    // a negative number is logged and refused.
    class InventoryRemove final : public ImmediateAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    };

    // Raises the data event named by the content with a copy of the context whose "value" is
    // calculatedValue; the caller's context stays as it was. Awaited, it awaits the awaitable data event.
    class GameEvent final : public IAction, public IAwaitableAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
        Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
    };

    // As GameEvent, but the plain data event in both paths.
    class GameEventImmediate final : public ImmediateAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    };

    // Adds calculatedValue to the statistic named by the content; awaited, with its post and completion
    // actions awaited.
    class StatisticIncrement final : public IAction, public IAwaitableAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
        Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
    };

    class StatisticDecrement final : public ImmediateAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    };

    class StatisticSet final : public ImmediateAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    };

    // Sets the statistic to 0 whatever the number.
    class StatisticReset final : public ImmediateAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    };

    // Raises the statistic to calculatedValue when it is below it.
    class StatisticSetHighest final : public ImmediateAction, ServiceAction {
    public:
        using ServiceAction::ServiceAction;
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    };

    // Writes "value" into the caller's context and posts the notification named by the content with
    // it, this action as sender. Awaited, it makes the awaitable post instead (no synchronous one).
    class GameNotification final : public IAction, public IAwaitableAction {
    public:
        void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
        Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
    };

    // Waits calculatedValue seconds of game time. Awaitable only.
    class Delay final : public IAwaitableAction {
    public:
        Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
    };

protected:
    // Plain actions by name.
    PlainActionMap _actionByType;
    // Awaitable actions by name; the generic ones are the very objects of the plain map.
    AwaitableActionMap _awaitableActionByType;
    std::weak_ptr<IGameSystemsContainer> _gameSystems;

    // The container the library was built with; throws std::logic_error once it is gone.
    static std::shared_ptr<IGameSystemsContainer> RequireContainer(const std::weak_ptr<IGameSystemsContainer>& gameSystems);

private:
    static void LogUnknownAction(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view actionType);
    static void LogActionFailure(const std::weak_ptr<IGameSystemsContainer>& gameSystems, const std::exception_ptr& error);
    // A negative number of items is data gone wrong (a "subtract" modifier, say), not a reason to stop
    // the row: it is logged as an error in "Actions" and the action does nothing.
    static void LogRefusedAmount(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view actionType,
                                 std::int64_t amount, std::string_view itemType);
};

}  // namespace Tarnwick
