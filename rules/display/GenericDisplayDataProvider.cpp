/*
 * Builds the generic display provider from its document. LoadFromResource leaves reading and
 * parsing to LoadDisplayProvider, which calls back into FromJson once the text has parsed;
 * FromJson supplies the function that makes one asset from one entry.
 */
#include "rules/display/GenericDisplayDataProvider.h"

#include <utility>

#include "rules/display/DisplayAssetReader.h"

namespace Tarnwick {

std::shared_ptr<GenericDisplayDataProvider> GenericDisplayDataProvider::FromJson(const Runtime::OrderedJson& document,
                                                                                 std::string source) {
    return ReadDisplayProvider<GenericDisplayDataProvider>(
        document, std::move(source), "GenericDisplayDataProvider",
        [](DisplayAssetReader& reader, const Runtime::OrderedJson& entry, std::string name) {
            auto asset = std::make_shared<GenericDisplayData>();
            asset->displayName = reader.Text(entry, "displayName", name);
            asset->description = reader.Text(entry, "description", name);
            asset->icon = reader.SpriteOf(entry, "icon", name);
            // Moved last, since the reads above still need the name for their messages.
            asset->name = std::move(name);
            return std::shared_ptr<const GenericDisplayData>(std::move(asset));
        });
}

Runtime::Task<std::shared_ptr<GenericDisplayDataProvider>> GenericDisplayDataProvider::LoadFromResource(
    std::string resourcePath) {
    // The class name passed here labels the failure and names the empty provider when no document
    // could be parsed.
    return LoadDisplayProvider<GenericDisplayDataProvider>(std::move(resourcePath), "GenericDisplayDataProvider");
}

}  // namespace Tarnwick
