#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "rules/data/IConfigurationProvider.h"
#include "runtime/core/Task.h"
#include "ui/buttons/StandardButtonStyle.h"

namespace Tarnwick::Spades {

// The data asset that holds one button template per standard style and hands them to the game data as
// the single row "StandardizedButtonsRepository".
class StandardizedButtonsProvider final : public Dovrekant::Application::Configuration::Providers::IConfigurationProvider {
public:
    static constexpr const char* RowName = "StandardizedButtonsRepository";

    struct ButtonTemplateRecord {
        // The style's member name; only the asset editor shows it.
        std::string Name;
        StandardButtonStyle Style = StandardButtonStyle::Neutral;
        // Template id of the button (a ButtonWrapper at its root); empty when not set.
        std::string Button;

        bool operator==(const ButtonTemplateRecord&) const = default;
    };

    std::vector<ButtonTemplateRecord> templates;

    // The asset as the game ships it: the standard templates of ButtonTemplates for every style.
    static std::shared_ptr<StandardizedButtonsProvider> CreateDefault();

    std::type_index ConfigurationType() const override;
    bool Cacheable() const override { return false; }
    // One row named "StandardizedButtonsRepository" mapping each record's style to its button. Two records
    // of one style are a broken asset: std::invalid_argument naming the style (Normalize prevents it).
    std::shared_ptr<const DataDefinitionMap> GetConfiguration() override;
    // Nothing to load: the templates are part of the asset.
    Runtime::Task<> LoadAsync() override;

    // What the asset editor does on every change, so that a saved asset holds exactly one record per
    // style, in the enumeration's order: the first record of each style is kept, a missing style gains a
    // record without a button, and every record is renamed after its style.
    void Normalize();
};

}  // namespace Tarnwick::Spades
