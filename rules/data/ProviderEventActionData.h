#pragma once

#include <string>
#include <vector>

#include "rules/data/EventActionData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The event actions; lines and files of one name append further actions to it.
class ProviderEventActionData final : public TableProvider<EventActionData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/EventActions - Singles - Spades",
        "GameData/EventActions - MultiBuckets - Spades",
        "GameData/EventActions - MultiActions - Spades",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
