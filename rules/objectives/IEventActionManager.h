#pragma once

namespace Tarnwick {

// The service key of the event-action manager; it has no operations of its own (it works as the
// objective provider "EventActions").
class IEventActionManager {
public:
    virtual ~IEventActionManager() = default;
};

}  // namespace Tarnwick
