#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/rules/SpadesGameBoardConfig.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Spades {

// The rule sets of the remote variable "gameRules.config".
struct ConfigurationVariableData {
    // The rules of a new player's first games; none when the data has none.
    std::optional<SpadesGameBoardConfig> ftue;
    // Rule-set id to rules.
    std::map<std::string, SpadesGameBoardConfig> standardConfigs;
    // The rule sets the settings offer, in display order.
    std::vector<std::string> validStandardOptions;
    // The rule set used until the player picks one; empty for none.
    std::string defaultRuleSet;
};

RUNTIME_JSON_MEMBERS(ConfigurationVariableData, (ftue, "ftue"), (standardConfigs, "standardConfigs"),
                     (validStandardOptions, "validStandardOptions"), (defaultRuleSet, "defaultRuleSet"))

}  // namespace Tarnwick::Spades
