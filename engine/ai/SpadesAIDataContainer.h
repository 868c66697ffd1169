#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/core/JsonExtensions.h"
#include "rules/data/DataAIProfile.h"
#include "rules/data/IConfigurationProvider.h"
#include "rules/data/OrderedMap.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Task.h"
#include "runtime/io/Resources.h"

namespace Tarnwick {

// The computer players' difficulty profiles: a provider for the game-data registry and the static
// table that the players look their profile up in. Only the loading is here so far; the profile
// document ships with the computer players.
//
// The table lives on after the registry has dropped its providers, so the loaded container keeps
// itself as the static instance. Main thread only.
class SpadesAIDataContainer final : public Dovrekant::Application::Configuration::Providers::IConfigurationProvider,
                                    public std::enable_shared_from_this<SpadesAIDataContainer> {
public:
    using ProfileTable = OrderedMap<std::string, std::shared_ptr<const DataAIProfile>>;

    std::vector<std::string> quickFilePaths{"GameData/AIProfiles/CoreSpadesDifficulties"};

    std::type_index ConfigurationType() const override { return typeid(DataAIProfile); }
    bool Cacheable() const override { throw std::logic_error("SpadesAIDataContainer::Cacheable is not implemented"); }

    std::shared_ptr<const DataDefinitionMap> GetConfiguration() override {
        auto rows = std::make_shared<DataDefinitionMap>();
        for (const auto& [name, profile] : Profiles()) rows->insert_or_assign(name, profile);
        return rows;
    }

    // Must be held by a std::shared_ptr. A profile document that is not shipped yet is no error; one
    // that is shipped but unreadable fails the load with its path.
    Runtime::Task<> LoadAsync() override {
        Instance() = shared_from_this();
        for (const std::string& path : quickFilePaths) {
            if (Runtime::Resources::Find(path)) {
                std::string text = Runtime::Resources::LoadText(path);
                DataAIRoot root;
                try {
                    root = JsonExtensions::FromJson<DataAIRoot>(text);
                } catch (const std::exception& error) {
                    throw DataLoadError({{{}, path, 0, 0, error.what()}});
                }
                for (auto& [name, profile] : root.profileByName)
                    Profiles().insert_or_assign(name, std::make_shared<const DataAIProfile>(std::move(profile)));
            }
            co_await Runtime::NextFrame();
        }
    }

    static std::shared_ptr<SpadesAIDataContainer>& Instance() {
        static std::shared_ptr<SpadesAIDataContainer> instance;
        return instance;
    }
    static ProfileTable& Profiles() {
        static ProfileTable profiles;
        return profiles;
    }
    static void ResetForTests() {
        Instance().reset();
        Profiles().clear();
    }
};

}  // namespace Tarnwick
