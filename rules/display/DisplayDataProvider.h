#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "rules/data/IConfigurationProvider.h"
#include "rules/display/EngineDisplayData.h"
#include "rules/display/EngineDisplayDataRow.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick {

// A provider asset that serves its list of display assets to the game-data registry as EngineDisplayData
// rows, each under its asset's name. Its assets (sprites included) are loaded together with the provider
// itself, so LoadAsync has nothing left to do; it fails only to report, through the registry, that the
// provider's own document could not be read. The rows of what did read are handed over all the same.
template <class Asset>
class DisplayDataProvider : public Dovrekant::Application::Configuration::Providers::IConfigurationProvider {
public:
    // In authored order; a later asset of a name replaces the row of an earlier one.
    std::vector<std::shared_ptr<const Asset>> displayData;

    DisplayDataProvider() = default;
    explicit DisplayDataProvider(std::string name) : _name(std::move(name)) {}

    // The provider asset's name.
    const std::string& Name() const { return _name; }

    std::type_index ConfigurationType() const override { return typeid(EngineDisplayData); }
    bool Cacheable() const override {
        throw std::logic_error("Cacheable is not implemented by the display data provider [" + _name + "]");
    }
    // New row objects on every call.
    std::shared_ptr<const DataDefinitionMap> GetConfiguration() override {
        auto rows = std::make_shared<DataDefinitionMap>();
        for (const auto& asset : displayData) {
            if (!asset) continue;
            rows->insert_or_assign(asset->name, std::make_shared<const EngineDisplayDataRow>(asset->name, asset));
        }
        return rows;
    }
    Runtime::Task<> LoadAsync() override {
        if (_failures.empty()) return Runtime::CompletedTask();
        return Runtime::FromException<void>(std::make_exception_ptr(DataLoadError(_failures)));
    }

    // What kept the provider's document from being read as a whole (a missing file, text that is not
    // JSON, a document of the wrong shape). Problems of single entries are logged, not listed here.
    const std::vector<DataLoadFailure>& Failures() const { return _failures; }
    void AddFailure(DataLoadFailure failure) { _failures.push_back(std::move(failure)); }

private:
    std::string _name;
    std::vector<DataLoadFailure> _failures;
};

}  // namespace Tarnwick
