#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rules/display/DisplayDataProvider.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"

namespace Tarnwick {

// The provider asset of the generic display assets: names, descriptions and icons of items, avatars,
// popup icons and the loading widget's suits. Each entry of its document has "name", "displayName",
// "description" and "icon".
class GenericDisplayDataProvider final : public DisplayDataProvider<GenericDisplayData> {
public:
    static constexpr std::string_view ResourcePath = "GameData/DisplayData/GenericDisplayDataProvider";

    using DisplayDataProvider::DisplayDataProvider;

    // From a parsed provider document; `source` names it in messages. Main thread: the sprites load here.
    static std::shared_ptr<GenericDisplayDataProvider> FromJson(const Runtime::OrderedJson& document, std::string source);
    // The shipped document at `resourcePath` (see LoadDisplayProvider); never null.
    static Runtime::Task<std::shared_ptr<GenericDisplayDataProvider>> LoadFromResource(
        std::string resourcePath = std::string(ResourcePath));
};

}  // namespace Tarnwick
