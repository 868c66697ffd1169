#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/data/ActionData.h"
#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// The progress track of the statistic of the same name.
class ProgressTrackData : public DataDefinition {
public:
    // One entry of the statistic's limit; the entries whose conditions pass add up.
    struct Limit {
        // Condition row; empty passes.
        std::string condition;
        std::int64_t limit = 0;
        std::string limitOverride;
        std::string contextKey;
        std::string contextModifier;
        std::string contextMeasure;
    };

    // What reaching a limit does: "reset" or "aggregate".
    std::string type = "reset";
    std::vector<ConditionalActionData> onCompleteActions;
    std::vector<Limit> limits;
};

RUNTIME_JSON_MEMBERS(ProgressTrackData::Limit, (condition, "condition"), (limit, "limit"),
                     (limitOverride, "limitOverride"), (contextKey, "contextKey"), (contextModifier, "contextModifier"),
                     (contextMeasure, "contextMeasure"))

RUNTIME_JSON_MEMBERS(ProgressTrackData, (name, "name"), (type, "type", "reset"),
                     (onCompleteActions, "onCompleteActions"), (limits, "limits"))

}  // namespace Tarnwick
