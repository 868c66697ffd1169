#pragma once

#include <string>
#include <vector>

#include "rules/data/EventActionData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The awaitable event actions, in the event-action format.
class ProviderEventAwaitableActionData final : public TableProvider<EventAwaitableActionData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/EventAwaitableActions - Singles",
        "GameData/EventAwaitableActions - MultiBuckets",
        "GameData/EventAwaitableActions - MultiActions",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
