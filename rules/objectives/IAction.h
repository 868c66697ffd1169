#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/core/Context.h"

namespace Tarnwick {

// One plain action of the action library, run with the row's number, its content text and the event's
// context (which may be none).
class IAction {
public:
    virtual ~IAction() = default;

    // 0
    virtual void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) = 0;
};

}  // namespace Tarnwick
