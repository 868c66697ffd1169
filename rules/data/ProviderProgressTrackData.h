#pragma once

#include <string>
#include <vector>

#include "rules/data/ProgressTrackData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The progress tracks of the statistics: their types, completion actions and limits, joined by
// statistic name.
class ProviderProgressTrackData final : public TableProvider<ProgressTrackData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/ProgressTrack - General",
        "GameData/ProgressTrackActions - General",
        "GameData/ProgressTrackLimits - General",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
