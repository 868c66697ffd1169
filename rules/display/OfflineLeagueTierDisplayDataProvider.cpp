/*
 * Builds the league tier provider from its document, with the same division of work as the generic
 * one: LoadDisplayProvider fetches and parses, then calls FromJson, whose function makes one tier
 * asset per usable entry.
 */
#include "rules/display/OfflineLeagueTierDisplayDataProvider.h"

#include <utility>

#include "rules/display/DisplayAssetReader.h"

namespace Tarnwick {

std::shared_ptr<OfflineLeagueTierDisplayDataProvider> OfflineLeagueTierDisplayDataProvider::FromJson(
    const Runtime::OrderedJson& document, std::string source) {
    return ReadDisplayProvider<OfflineLeagueTierDisplayDataProvider>(
        document, std::move(source), "OfflineLeagueTierDisplayDataProvider",
        [](DisplayAssetReader& reader, const Runtime::OrderedJson& entry, std::string name) {
            auto asset = std::make_shared<OfflineLeagueTierDisplayData>();
            asset->displayName = reader.Text(entry, "displayName", name);
            asset->displayNameLocKey = reader.Text(entry, "displayNameLocKey", name);
            // The three pictures are read independently, so one that is missing leaves only its
            // own pointer null. Fields naming the same path get the same sprite from the reader's
            // cache.
            asset->icon = reader.SpriteOf(entry, "icon", name);
            asset->iconSmall = reader.SpriteOf(entry, "iconSmall", name);
            asset->iconLocked = reader.SpriteOf(entry, "iconLocked", name);
            // The name is given away only after the last read that reports under it.
            asset->name = std::move(name);
            return std::shared_ptr<const OfflineLeagueTierDisplayData>(std::move(asset));
        });
}

Runtime::Task<std::shared_ptr<OfflineLeagueTierDisplayDataProvider>> OfflineLeagueTierDisplayDataProvider::LoadFromResource(
    std::string resourcePath) {
    return LoadDisplayProvider<OfflineLeagueTierDisplayDataProvider>(std::move(resourcePath),
                                                                     "OfflineLeagueTierDisplayDataProvider");
}

}  // namespace Tarnwick
