/*
 * Looks up an action by name and runs it, either at once through the plain map or as a task
 * through the awaitable map. The constructor fills both maps, mostly with one shared object per
 * name. The actions hold the service container weakly and lock it on every run, so a run can fail
 * if the container has gone. The two paths treat failure differently: the plain one lets an
 * action's exception reach the caller, while the awaitable one catches it, logs it and completes.
 * Logging prefers the registered logger and falls back to the platform log.
 */
#include "rules/objectives/ActionLibrary.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <utility>

#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick {

namespace {

// Actions that write into the event's context need one; without it they work on a context of their own
// that nobody else sees.
ContextPtr OrFresh(const ContextPtr& context) { return context ? context : MakeContext(); }

// The copy is made before the write, so a caller whose context holds "value" 3 still reads 3 after
// an event is raised with 5. Without a context the event still receives one that carries "value".
ContextPtr CopyWithValue(const ContextPtr& context, std::int64_t calculatedValue) {
    auto copy = context ? std::make_shared<Context>(*context) : MakeContext();
    copy->Set("value", calculatedValue);
    return copy;
}

// Milliseconds of game time as the delay takes them; a number too large for the clock waits as long
// as the clock can count instead of overflowing it.
std::chrono::nanoseconds Milliseconds(std::int64_t milliseconds) {
    // Nanoseconds are a million times finer, so the cap is 9,223,372,036,854 ms, roughly 292
    // years. 1500 stays below it and becomes 1,500,000,000 ns.
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    return std::chrono::milliseconds(std::min(milliseconds, largest));
}

}  // namespace

// The body relies on _gameSystems being set already, because each action that needs services
// copies that weak pointer.
ActionLibrary::ActionLibrary(const std::shared_ptr<IGameSystemsContainer>& gameSystems) : _gameSystems(gameSystems) {
    // Checked here because a null container would otherwise surface only later, as a "gone" error
    // from whichever action first asked for a service.
    if (!gameSystems) throw std::invalid_argument("ActionLibrary needs a service container");

    auto& plain = _actionByType;
    auto& awaitable = _awaitableActionByType;
    RegisterPlainAndAwaitable("Log", std::make_shared<Log>(_gameSystems), plain, awaitable);
    RegisterPlainAndAwaitable("InventoryAdd", std::make_shared<InventoryAdd>(_gameSystems), plain, awaitable);
    RegisterPlainAndAwaitable("InventoryRemove", std::make_shared<InventoryRemove>(_gameSystems), plain, awaitable);
    RegisterPlainAndAwaitable("GameEvent", std::make_shared<GameEvent>(_gameSystems), plain, awaitable);
    RegisterPlainAndAwaitable("GameEventImmediate", std::make_shared<GameEventImmediate>(_gameSystems), plain,
                              awaitable);
    RegisterPlainAndAwaitable("StatisticIncrement", std::make_shared<StatisticIncrement>(_gameSystems), plain,
                              awaitable);
    RegisterPlainAndAwaitable("StatisticDecrement", std::make_shared<StatisticDecrement>(_gameSystems), plain,
                              awaitable);
    RegisterPlainAndAwaitable("StatisticSet", std::make_shared<StatisticSet>(_gameSystems), plain, awaitable);
    RegisterPlainAndAwaitable("StatisticReset", std::make_shared<StatisticReset>(_gameSystems), plain, awaitable);
    // Takes no container: it posts through the static NotificationManager and fetches no service.
    RegisterPlainAndAwaitable("GameNotification", std::make_shared<GameNotification>(), plain, awaitable);
    RegisterPlainAndAwaitable("StatisticSetHighest", std::make_shared<StatisticSetHighest>(_gameSystems), plain,
                              awaitable);
    // Written to the awaitable map alone, so "Delay" on the plain path is logged as an unknown
    // action.
    awaitable.insert_or_assign("Delay", std::make_shared<Delay>());
}

// Finds the action by string_view without building a string, which the transparent std::less<> of
// the map allows. An exception from the action passes through to the caller, unlike in
// ExecuteAwaitable.
void ActionLibrary::Execute(std::string_view actionType, std::int64_t calculatedValue, std::string_view content,
                            const ContextPtr& context) {
    auto found = _actionByType.find(actionType);
    // A name mapped to a null pointer counts as unknown, so a null entry disables an action
    // without a crash.
    if (found == _actionByType.end() || !found->second) {
        LogUnknownAction(_gameSystems, actionType);
        return;
    }
    // Held for the call: the action may run code that rewrites the map.
    auto action = found->second;
    action->Execute(calculatedValue, content, context);
}

// The name, content and context are taken by value so that they live in the coroutine's frame; a
// view into the caller's string could dangle once the task is suspended.
Runtime::Task<> ActionLibrary::ExecuteAwaitable(std::string actionType, std::int64_t calculatedValue, std::string content,
                                                ContextPtr context) {
    auto found = _awaitableActionByType.find(actionType);
    if (found == _awaitableActionByType.end() || !found->second) {
        LogUnknownAction(_gameSystems, actionType);
        co_return;
    }
    // Nothing of the library is touched after the wait: it may be gone by then (a replaced container),
    // while the action and the way to the logger are held here.
    auto action = found->second;
    auto gameSystems = _gameSystems;
    std::exception_ptr failure;
    try {
        // Both the call and the await sit inside the try, since an action may throw before it
        // hands back a task or while that task runs.
        auto running = action->ExecuteAwaitable(calculatedValue, std::move(content), std::move(context));
        co_await running;
    } catch (...) {
        // Carried out of the handler so that the logging below runs after the exception has been
        // dealt with.
        failure = std::current_exception();
    }
    if (failure) LogActionFailure(gameSystems, failure);
}

// Turns the weak pointer into a strong one, which keeps the container alive while the caller looks
// up its service. Throwing here spares the actions a null check of their own.
std::shared_ptr<IGameSystemsContainer> ActionLibrary::RequireContainer(
    const std::weak_ptr<IGameSystemsContainer>& gameSystems) {
    auto container = gameSystems.lock();
    if (!container) throw std::logic_error("the service container of the action library is gone");
    return container;
}

// The library has no logger of its own: it uses the registered one, and the platform console while
// there is none, so that a misspelt action name in the data is never silent.
void ActionLibrary::LogUnknownAction(const std::weak_ptr<IGameSystemsContainer>& gameSystems,
                                     std::string_view actionType) {
    // Built before the logger is looked up because both routes print the same text.
    const std::string text =
        "action logic for [" + std::string(actionType) + "] is not declared, could not perform this action";
    std::shared_ptr<IDebug> debug;
    if (auto container = gameSystems.lock(); container && container->TryGet(debug) && debug) {
        debug->LogError(text, debugCategory);
        return;
    }
    // The category goes into the text here, giving a line that starts with "[Actions] ", as this
    // call has no separate argument for it.
    Runtime::PlatformLog::Error(std::string("[") + std::string(debugCategory) + "] " + text);
}

void ActionLibrary::LogRefusedAmount(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view actionType,
                                     std::int64_t amount, std::string_view itemType) {
    // For InventoryAdd with -3 and "coin" the line begins "InventoryAdd refused the amount [-3] of
    // [coin]".
    const std::string text = std::string(actionType) + " refused the amount [" + std::to_string(amount) + "] of [" +
                             std::string(itemType) + "]: an amount of items cannot be negative";
    std::shared_ptr<IDebug> debug;
    if (auto container = gameSystems.lock(); container && container->TryGet(debug) && debug) {
        debug->LogError(text, debugCategory);
        return;
    }
    Runtime::PlatformLog::Error(std::string("[") + std::string(debugCategory) + "] " + text);
}

// The pointer must not be null, because rethrowing a null exception_ptr is undefined;
// ExecuteAwaitable calls this only when a failure was caught.
void ActionLibrary::LogActionFailure(const std::weak_ptr<IGameSystemsContainer>& gameSystems,
                                     const std::exception_ptr& error) {
    std::shared_ptr<IDebug> debug;
    if (auto container = gameSystems.lock(); container && container->TryGet(debug) && debug) {
        debug->LogException(error);
        return;
    }
    // An exception_ptr cannot be read directly, so it is rethrown to reach its message. The second
    // handler covers thrown types that do not derive from std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        Runtime::PlatformLog::Error(exception.what());
    } catch (...) {
        Runtime::PlatformLog::Error("an awaitable action failed with an unknown error");
    }
}

// Log

void ActionLibrary::Log::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) {
    // With a context given, target is that same object, so the write below stays visible to the
    // caller after the line is logged.
    auto target = OrFresh(context);
    // Has to come before the replacement, or a placeholder for "calculatedValue" would be filled
    // from an older entry or find none.
    target->Set("calculatedValue", calculatedValue);
    Get<IDebug>()->Log(DataExtensions::ReplaceContextTarnwicks(content, *target), debugCategory);
}

Runtime::Task<> ActionLibrary::Log::ExecuteAwaitable(std::int64_t calculatedValue, std::string content,
                                                     ContextPtr context) {
    // The line is logged first and the wait follows: 1500 logs now and then holds the task for 1.5
    // seconds of scaled time. If logging throws, there is no wait.
    Execute(calculatedValue, content, context);
    auto wait = Runtime::Delay(Milliseconds(calculatedValue), Runtime::DelayType::Scaled);
    co_await wait;
}

// Inventory

void ActionLibrary::InventoryAdd::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr&) {
    // The inventory throws for a negative amount, which would end the row's remaining actions.
    if (calculatedValue < 0) {
        LogRefusedAmount(_gameSystems, "InventoryAdd", calculatedValue, content);
        return;
    }
    Get<IInventory>()->Add(content, calculatedValue);
}

void ActionLibrary::InventoryRemove::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr&) {
    // The min below would let a negative number through, as min(3, -2) is -2, so it has to be
    // stopped here. Zero is allowed and removes nothing.
    if (calculatedValue < 0) {
        LogRefusedAmount(_gameSystems, "InventoryRemove", calculatedValue, content);
        return;
    }
    auto inventory = Get<IInventory>();
    const std::int64_t current = inventory->GetCurrentAmount(content);
    // Asked for 5 with 3 held, it removes 3; with none held it still calls Remove, with 0.
    inventory->Remove(content, std::min(current, calculatedValue));
}

// Data events

void ActionLibrary::GameEvent::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) {
    auto objectives = Get<IObjectiveSystem>();
    objectives->DataEvent(content, CopyWithValue(context, calculatedValue));
}

Runtime::Task<> ActionLibrary::GameEvent::ExecuteAwaitable(std::int64_t calculatedValue, std::string content,
                                                           ContextPtr context) {
    // Kept in a local so that the objective system stays alive in the coroutine's frame until the
    // event has been awaited.
    auto objectives = Get<IObjectiveSystem>();
    auto raised = objectives->DataEventAwaitable(std::move(content), CopyWithValue(context, calculatedValue));
    co_await raised;
}

// The awaitable form comes from ImmediateAction and runs this method, so a task for it does not
// wait for the awaitable event as GameEvent does.
void ActionLibrary::GameEventImmediate::Execute(std::int64_t calculatedValue, std::string_view content,
                                                const ContextPtr& context) {
    auto objectives = Get<IObjectiveSystem>();
    objectives->DataEvent(content, CopyWithValue(context, calculatedValue));
}

// Statistics

void ActionLibrary::StatisticIncrement::Execute(std::int64_t calculatedValue, std::string_view content,
                                                const ContextPtr& context) {
    // The caller's own context is handed on here, not a copy as with data events.
    Get<IStatistics>()->Increment(content, calculatedValue, context);
}

Runtime::Task<> ActionLibrary::StatisticIncrement::ExecuteAwaitable(std::int64_t calculatedValue, std::string content,
                                                                    ContextPtr context) {
    // The strong pointer outlives the suspension, so the statistics service cannot be destroyed in
    // the middle of the awaited increment.
    auto statistics = Get<IStatistics>();
    auto increment = statistics->AwaitableIncrement(std::move(content), calculatedValue, std::move(context));
    co_await increment;
}

// The amount is passed with its sign unchanged: 4 means four less. The awaited path ends up here
// too, through ImmediateAction.
void ActionLibrary::StatisticDecrement::Execute(std::int64_t calculatedValue, std::string_view content,
                                                const ContextPtr& context) {
    Get<IStatistics>()->Decrement(content, calculatedValue, context);
}

void ActionLibrary::StatisticSet::Execute(std::int64_t calculatedValue, std::string_view content,
                                          const ContextPtr& context) {
    Get<IStatistics>()->Set(content, calculatedValue, context);
}

// The number is left unnamed because it is ignored; the reset is an ordinary Set to 0 and takes
// the same route as StatisticSet.
void ActionLibrary::StatisticReset::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    Get<IStatistics>()->Set(content, 0, context);
}

// The comparison is left to the statistics service, so no current value is read here.
void ActionLibrary::StatisticSetHighest::Execute(std::int64_t calculatedValue, std::string_view content,
                                                 const ContextPtr& context) {
    Get<IStatistics>()->SetHighest(content, calculatedValue, context);
}

// Bus posts

void ActionLibrary::GameNotification::Execute(std::int64_t calculatedValue, std::string_view content,
                                              const ContextPtr& context) {
    auto target = OrFresh(context);
    // Written into the caller's context itself, so later actions that share it see this "value";
    // GameEvent writes to a copy instead.
    target->Set("value", calculatedValue);
    NotificationManager::Post(this, std::string(content), std::move(target));
}

Runtime::Task<> ActionLibrary::GameNotification::ExecuteAwaitable(std::int64_t calculatedValue, std::string content,
                                                                  ContextPtr context) {
    auto target = OrFresh(context);
    target->Set("value", calculatedValue);
    // The content and context can be moved because the coroutine owns them; "value" must be set
    // before target is given away.
    auto notification = std::make_shared<Notification>(this, std::move(content), std::move(target));
    auto posted = NotificationManager::PostAwaitableNotification(std::move(notification));
    co_await posted;
}

// Waiting

Runtime::Task<> ActionLibrary::Delay::ExecuteAwaitable(std::int64_t calculatedValue, std::string, ContextPtr) {
    // Seconds to milliseconds in 32 bits, as the tables have always been read; the product wraps
    // instead of being undefined.
    const auto seconds = static_cast<std::int32_t>(calculatedValue);
    // 2 becomes 2000, and 2,147,483 is the largest count that still fits. 2,147,484 wraps to
    // -2,147,483,296. The cast above keeps the low 32 bits, so 4,294,967,297 counts as 1 second.
    const auto milliseconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds) * 1000u);
    auto wait = Runtime::Delay(milliseconds, Runtime::DelayType::Scaled);
    co_await wait;
}

}  // namespace Tarnwick
