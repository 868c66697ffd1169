#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "foundation/core/IDebug.h"
#include "rules/data/IGameData.h"
#include "rules/data/OrderedMap.h"

namespace Tarnwick {

// The one registry of the running game. Both maps keep their keys in first-filing order; filing a name
// again replaces its row in place. Nothing is ever removed: a second Load merges into the first.
class GameData final : public IGameData {
public:
    // Takes IDebug from the service locator.
    GameData();
    explicit GameData(std::shared_ptr<IDebug> iDebug);

    Runtime::Task<GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>> dataProviders) override;
    std::vector<std::shared_ptr<const DataDefinition>> GetAll() override;
    bool HaveDataWithName(std::string_view name, std::span<const std::type_index> excludeTypes = {}) override;

    static constexpr std::string_view debugCategory = "GameData";

protected:
    std::shared_ptr<const DataDefinition> GetDataOfType(std::type_index type, std::string_view typeName,
                                                        std::string_view name) override;
    std::shared_ptr<const DataDefinition> FindDataOfType(std::type_index type, std::string_view name) override;
    std::vector<std::shared_ptr<const DataDefinition>> AllOfType(std::type_index type) override;

private:
    void File(ConfigurationProvider& provider, GameDataLoadResult& result);

    OrderedMap<std::type_index, DataDefinitionMap> definitionMap;
    std::shared_ptr<IDebug> debug;
};

}  // namespace Tarnwick
