#pragma once

#include <string>
#include <vector>

#include "rules/data/AnalyticEventData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The data-driven analytics events. The events, their parameters, the targets of dynamic events and
// the groups of composite events live in files of their own, joined by name.
class ProviderAnalyticEventData final : public TableProvider<AnalyticEventData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/AnalyticEvents - Spades",
        "GameData/AnalyticEventParams - Spades",
        "GameData/AnalyticEvents - DynamicEvent",
        "GameData/AnalyticEvents - Spades - DynamicEvent",
        "GameData/AnalyticEventDynamicValues - General",
        "GameData/AnalyticEventDynamicValues - Spades",
        "GameData/AnalyticEvents - Spades - Composite",
        "GameData/AnalyticEventCompositeEvents - Spades",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
