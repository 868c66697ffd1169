#pragma once

#include <string>

#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// A league bot's look. Its table's columns are named like these members and are read by the typed
// record parser.
class OfflineLeagueBotAestheticsDefinition : public DataDefinition {
public:
    std::string botName;
    std::string avatar;
};

RUNTIME_JSON_MEMBERS(OfflineLeagueBotAestheticsDefinition, (name, "name"), (botName, "botName"), (avatar, "avatar"))

}  // namespace Tarnwick
