#pragma once

#include <cstdint>
#include <string>

#include "rules/data/DataDefinition.h"
#include "rules/data/DataWeight.h"
#include "rules/data/OrderedMap.h"

namespace Tarnwick {

// One difficulty profile of the computer players, read from a profile document.
class DataAIProfile : public DataDefinition {
public:
    float weightThreshold = 0.0f;
    std::int32_t utility = 0;
    // The weight rule per game decision ("Bid", "PlayCard").
    OrderedMap<std::string, DataWeight> weightByEvent;
};

RUNTIME_JSON_MEMBERS(DataAIProfile, (name, "name"), (weightThreshold, "weightThreshold"), (utility, "utility"),
                     (weightByEvent, "weightByEvent"))

// The root of one profile document.
class DataAIRoot : public DataDefinition {
public:
    OrderedMap<std::string, DataAIProfile> profileByName;
};

RUNTIME_JSON_MEMBERS(DataAIRoot, (name, "name"), (profileByName, "profileByName"))

}  // namespace Tarnwick
