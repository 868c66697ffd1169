#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// A named condition: a condition type measures a number, which is compared with `comparison`; or a
// group of child conditions.
class ConditionData : public DataDefinition {
public:
    // The condition library's name for how to evaluate this row.
    std::string type;
    std::string contextKey;
    // "Equal", "NotEqual", "LessThan", "LessThanOrEqual", "GreaterThan" or "GreaterThanOrEqual". A
    // table may blank it out, and such a row never passes its comparison.
    std::string comparisonType = "Equal";
    // A table text that is not an integer arrives here as its text hash.
    std::int32_t comparison = 1;
    std::string comparisonOverride;
    std::string measure;
    // Children combine with "any" instead of "all".
    bool passOnAnyChild = false;
    // Names of child condition rows.
    std::vector<std::string> children;
    // Inline child rows (the computer players' profiles carry them; tables never fill this).
    std::vector<ConditionData> conditions;
};

RUNTIME_JSON_MEMBERS(ConditionData, (name, "name"), (type, "type"), (contextKey, "contextKey"),
                     (comparisonType, "comparisonType", "Equal"), (comparison, "comparison", 1),
                     (comparisonOverride, "comparisonOverride"), (measure, "measure"),
                     (passOnAnyChild, "passOnAnyChild"), (children, "children"), (conditions, "conditions"))

}  // namespace Tarnwick
