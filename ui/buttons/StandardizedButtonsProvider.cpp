/*
 * Turns an editable list of style and template records into the single game-data row that maps
 * each style to its button. CreateDefault fills the list, Normalize rewrites it in place after an
 * edit, and GetConfiguration builds a new row from it on each call. The row holds its own copies
 * of the ids, so a later change to the list does not reach a row already handed out.
 */
#include "ui/buttons/StandardizedButtonsProvider.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/util/EnumNames.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/buttons/StandardizedButtonsRepository.h"

namespace Tarnwick::Spades {

std::shared_ptr<StandardizedButtonsProvider> StandardizedButtonsProvider::CreateDefault() {
    auto provider = std::make_shared<StandardizedButtonsProvider>();
    provider->templates = {
        {"Neutral", StandardButtonStyle::Neutral, ButtonTemplates::NeutralButtonId},
        {"Confirm", StandardButtonStyle::Confirm, ButtonTemplates::ConfirmButtonId},
    };
    return provider;
}

std::type_index StandardizedButtonsProvider::ConfigurationType() const {
    return std::type_index(typeid(StandardizedButtonsRepository));
}

std::shared_ptr<const DataDefinitionMap> StandardizedButtonsProvider::GetConfiguration() {
    StandardizedButtonsRepository::StyleMap styles;
    for (const auto& record : templates) {
        // emplace keeps the entry already in the map and returns false for a second record of the
        // style, so a duplicate is noticed instead of silently dropped.
        if (!styles.emplace(record.Style, record.Button).second) {
            throw std::invalid_argument("StandardizedButtonsProvider holds two button templates for the style [" +
                                        Runtime::EnumToString(record.Style) + "]");
        }
    }
    auto repository = std::make_shared<StandardizedButtonsRepository>(std::move(styles));
    // The name has to be set before the move below, which leaves `repository` null. It matches the
    // key the row is filed under.
    repository->name = RowName;
    auto rows = std::make_shared<DataDefinitionMap>();
    (*rows)[RowName] = std::move(repository);
    return rows;
}

Runtime::Task<> StandardizedButtonsProvider::LoadAsync() { return Runtime::CompletedTask(); }

void StandardizedButtonsProvider::Normalize() {
    std::vector<ButtonTemplateRecord> normalized;
    // Searches the list built so far, through the reference, so each check sees the records added
    // just before it. For example, the styles Confirm, Confirm become one Confirm; the second loop
    // then appends Neutral with an empty button, and the sort puts Neutral (0) ahead of Confirm
    // (1).
    auto recordOf = [&normalized](StandardButtonStyle style) {
        return std::find_if(normalized.begin(), normalized.end(),
                            [style](const ButtonTemplateRecord& record) { return record.Style == style; });
    };
    for (const auto& record : templates)
        if (recordOf(record.Style) == normalized.end()) normalized.push_back(record);
    for (const auto& member : Runtime::EnumMembers<StandardButtonStyle>())
        if (recordOf(member.value) == normalized.end()) normalized.push_back({std::string(member.name), member.value, {}});
    // Kept records may still carry an old or hand-typed name, so all are renamed, not just the
    // added ones.
    for (auto& record : normalized) record.Name = Runtime::EnumToString(record.Style);
    std::stable_sort(normalized.begin(), normalized.end(),
                     [](const ButtonTemplateRecord& a, const ButtonTemplateRecord& b) { return a.Style < b.Style; });
    templates = std::move(normalized);
}

}  // namespace Tarnwick::Spades
