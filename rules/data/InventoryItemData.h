#pragma once

#include <string>

#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// An amount of one item type: a reward, a price or a product. `value` and the `value...` texts are a
// value reference.
class InventoryItemData : public DataDefinition {
public:
    std::string type;
    float value = 0.0f;
    std::string valueOverride;
    std::string valueContextKey;
    std::string valueContextMeasure;
    std::string valueContextModifier;

    // For log lines: "coins[5]", or "coins[5:bid,abs,]" with a context key.
    std::string ToString() const;
};

RUNTIME_JSON_MEMBERS(InventoryItemData, (name, "name"), (type, "type"), (value, "value"),
                     (valueOverride, "valueOverride"), (valueContextKey, "valueContextKey"),
                     (valueContextMeasure, "valueContextMeasure"), (valueContextModifier, "valueContextModifier"))

}  // namespace Tarnwick
