#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/core/Context.h"
#include "rules/objectives/ObjectiveInstance.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// Does the real work when one of its objectives completes: runs actions, grants items, reports an
// analytics event. The declaration order is the slot order other parts of the game rely on.
//
// The objective system keeps its providers, so a provider must not own the system in turn (hold it
// weakly), or neither is ever freed. A scene component provider is the exception to being kept: its
// object owns it, and the system lets it go when it is destroyed. A provider that hands the system a
// storage-loaded callback must not capture a strong reference to itself in it, since the system keeps
// its callbacks.
class IObjectiveProvider {
public:
    virtual ~IObjectiveProvider() = default;

    // 0: the key the system files the provider under and the providerId of its objectives. Must stay
    // the same for the provider's lifetime.
    virtual std::string_view id() const = 0;
    // 1: `context` is the event's very dictionary, with "event" (and perhaps "eventOrigin") already
    // written; never none. An error ends the data event and reaches its caller.
    virtual void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) = 0;
    // 2: the awaitable path's completion; the system awaits it before it considers the next objective.
    virtual Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                                       ContextPtr context) = 0;
    // 3: never called by the objective system; there for providers that report partial progress.
    virtual void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>& instance, std::int32_t previousValue,
                                   const ContextPtr& context) = 0;
};

}  // namespace Tarnwick
