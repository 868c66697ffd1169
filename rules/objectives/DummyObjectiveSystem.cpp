/*
 * Stands in for the objective system by logging data events and refusing nearly everything else.
 * Registration calls and GetAllRegistered end in one helper that throws std::logic_error, whereas
 * the events, the storage load and the trigger count return normally. The two task-returning
 * methods are ordinary functions, so their logging is done during the call and the task they
 * return is already complete.
 */
#include "rules/objectives/DummyObjectiveSystem.h"

#include <stdexcept>
#include <string>

#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick::Dummy {

namespace {
// Marked noreturn so that methods with a return type can end in this call without a return
// statement. The message names the operation, as in "DummyObjectiveSystem::GetAllRegistered is not
// implemented".
[[noreturn]] void NotImplemented(const char* operation) {
    throw std::logic_error(std::string("DummyObjectiveSystem::") + operation + " is not implemented");
}

// An event may come without a context; the word "null" then takes the place of the JSON and avoids
// dereferencing an empty pointer.
std::string PayloadText(const ContextPtr& context) {
    return context ? JsonExtensions::ToJsonPretty(*context) : std::string("null");
}
}  // namespace

DummyObjectiveSystem::DummyObjectiveSystem() : _debug(std::make_shared<DebugEngine>()) {}

std::shared_ptr<ObjectiveInstance> DummyObjectiveSystem::RegisterObjective(const IObjectiveProvider&, const TriggerData&,
                                                                           std::string_view) {
    NotImplemented("RegisterObjective");
}

std::shared_ptr<ObjectiveInstance> DummyObjectiveSystem::RegisterObjective(const IObjectiveProvider&, std::string_view,
                                                                           std::string_view) {
    NotImplemented("RegisterObjective");
}

std::shared_ptr<ObjectiveInstance> DummyObjectiveSystem::RegisterAwaitableObjective(const IObjectiveProvider&,
                                                                                    const TriggerData&, std::string_view) {
    NotImplemented("RegisterAwaitableObjective");
}

std::shared_ptr<ObjectiveInstance> DummyObjectiveSystem::RegisterAwaitableObjective(const IObjectiveProvider&,
                                                                                    std::string_view, std::string_view) {
    NotImplemented("RegisterAwaitableObjective");
}

// Answers instead of throwing, so code that asks for the count can carry on.
std::int32_t DummyObjectiveSystem::GetLimitedTimesTriggered(const TriggerData&) { return 0; }

void DummyObjectiveSystem::RegisterObjective(std::shared_ptr<ObjectiveInstance>) { NotImplemented("RegisterObjective"); }

void DummyObjectiveSystem::UnregisterObjective(const std::shared_ptr<ObjectiveInstance>&) {
    NotImplemented("UnregisterObjective");
}

void DummyObjectiveSystem::RegisterProvider(std::shared_ptr<IObjectiveProvider>, std::function<void()>) {
    NotImplemented("RegisterProvider");
}

void DummyObjectiveSystem::UnregisterProvider(std::string_view) { NotImplemented("UnregisterProvider"); }

std::vector<std::shared_ptr<ObjectiveInstance>> DummyObjectiveSystem::GetAllRegistered(const IObjectiveProvider*) {
    NotImplemented("GetAllRegistered");
}

Runtime::Task<> DummyObjectiveSystem::LoadFromStorage() {
    _debug->Log("asked to load from storage, but this shell of a dummy implementation isn't sure how to do that", k_category);
    return Runtime::CompletedTask();
}

void DummyObjectiveSystem::DataEvent(std::string_view eventName, const ContextPtr& context) {
    // The line would be dropped anyway; spare every post the JSON text.
    if (!DebugManager::IsDebug()) return;
    _debug->Log("Event [" + std::string(eventName) + "] with payload:\n" + PayloadText(context), k_category);
}

Runtime::Task<> DummyObjectiveSystem::DataEventAwaitable(std::string eventName, ContextPtr context) {
    // The check guards only the building of the text; the completed task is returned in either
    // case, so callers can await it outside debug mode too.
    if (DebugManager::IsDebug())
        _debug->Log("Awaitable Event [" + eventName + "] with payload:\n" + PayloadText(context), k_category);
    return Runtime::CompletedTask();
}

}  // namespace Tarnwick::Dummy
