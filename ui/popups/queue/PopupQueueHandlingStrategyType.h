#pragma once

#include <cstdint>

#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// The numbering is not the layers' order: a standard popup stacks (2), a priority popup queues (1).
enum class PopupQueueHandlingStrategyType : std::int32_t {
    Replace = 0,
    QueueAndWait = 1,
    StackImmediately = 2,
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::PopupQueueHandlingStrategyType, "Tarnwick.Spades.PopupQueueHandlingStrategyType",
                   Replace, QueueAndWait, StackImmediately)
