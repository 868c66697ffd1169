#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/TypeName.h"
#include "rules/data/DataDefinition.h"

namespace Tarnwick::Spades::GameCosmetics {

// The configuration row of one kind of unlockable cosmetic. The cosmetics controller knows it as its
// nested Parameters type (an alias of this one), which is also the name the registry reports it
// under. Its table's columns are named like these members and are read by the typed record parser.
class UnlockableCosmeticsParameters : public DataDefinition {
public:
    // Grouped-content row of the kind's fallback items.
    std::string fallbackDataName;
    // Index of the fallback current item among that group's members.
    std::int32_t fallbackDataIndex = 0;
    // Grouped-content row of every item that can be unlocked.
    std::string allItemsDataName;
    // Condition row that switches locking and the random unlock on.
    std::string isRandomButtonActiveConditionName;
    // Remote text variable holding a JSON object of default current items.
    std::string defaultConfigVorlundVariable;
    // This row's key in that object.
    std::string configKey;
};

RUNTIME_JSON_MEMBERS(UnlockableCosmeticsParameters, (name, "name"), (fallbackDataName, "fallbackDataName"),
                     (fallbackDataIndex, "fallbackDataIndex"), (allItemsDataName, "allItemsDataName"),
                     (isRandomButtonActiveConditionName, "isRandomButtonActiveConditionName"),
                     (defaultConfigVorlundVariable, "defaultConfigVorlundVariable"), (configKey, "configKey"))

}  // namespace Tarnwick::Spades::GameCosmetics

template <>
struct Tarnwick::TypeName<Tarnwick::Spades::GameCosmetics::UnlockableCosmeticsParameters> {
    static std::string Get() { return "Tarnwick.Spades.GameCosmetics.UnlockableCosmeticsController.Parameters"; }
};
