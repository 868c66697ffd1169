#pragma once

#include <string>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// Hears every step of a game. The board awaits each event before it goes on, so the table can
// animate it and the save points can store a frame. The board reuses and clears one context between
// events: copy whatever must outlive the call.
class ISpadesGameEventHandler {
public:
    virtual ~ISpadesGameEventHandler() = default;

    virtual Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext,
                                      Runtime::CancellationToken cancellationToken) = 0;
};

}  // namespace Tarnwick::Spades
