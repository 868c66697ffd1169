#pragma once

#include <string>
#include <utility>

#include "rules/data/DataDefinition.h"
#include "rules/display/EngineDisplayData.h"

namespace Tarnwick {

// The object the registry holds for a display row. The registry files rows through their polymorphic
// base; readers reach them as EngineDisplayData, which stays a plain record so that folders below the
// rules can read it too. Both names are set to the asset's name.
class EngineDisplayDataRow final : public DataDefinition, public EngineDisplayData {
public:
    EngineDisplayDataRow(const std::string& assetName, DataAssetRef asset) {
        DataDefinition::name = assetName;
        EngineDisplayData::name = assetName;
        scriptableObject = std::move(asset);
    }
};

}  // namespace Tarnwick
