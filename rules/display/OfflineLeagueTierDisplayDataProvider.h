#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rules/display/DisplayDataProvider.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"

namespace Tarnwick {

// The provider asset of the league tiers' display assets, each named after its tier. Each entry of its
// document has "name", "displayName", "displayNameLocKey", "icon", "iconSmall" and "iconLocked".
class OfflineLeagueTierDisplayDataProvider final : public DisplayDataProvider<OfflineLeagueTierDisplayData> {
public:
    static constexpr std::string_view ResourcePath = "GameData/DisplayData/OfflineLeagueTierDisplayDataProvider";

    using DisplayDataProvider::DisplayDataProvider;

    // From a parsed provider document; `source` names it in messages. Main thread: the sprites load here.
    static std::shared_ptr<OfflineLeagueTierDisplayDataProvider> FromJson(const Runtime::OrderedJson& document,
                                                                          std::string source);
    // The shipped document at `resourcePath` (see LoadDisplayProvider); never null.
    static Runtime::Task<std::shared_ptr<OfflineLeagueTierDisplayDataProvider>> LoadFromResource(
        std::string resourcePath = std::string(ResourcePath));
};

}  // namespace Tarnwick
