#pragma once

#include <memory>
#include <set>
#include <string>

#include "foundation/core/IDebug.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick::Conditions {

// The condition library the game registers as IConditionLibrary: the generic types, then the game's 44
// types (content/conditions/) added to the inherited map in the order of the shipped vocabulary (none of
// them reuses a generic name). The types keep no state between evaluations and look up the services they
// read at each one, so the library can be built before those services exist.
class SpadesConditionLibrary : public GenericConditionLibrary {
public:
    // Takes the logger and the value fetcher from the service locator, which fails for a missing one.
    SpadesConditionLibrary();
    // "Card" conditions measure the computer players' move contexts through the engine's fetcher;
    // "ExternalContextValue" measures the shared game facts through `contextValueFetcher`. Throws
    // std::invalid_argument for a missing logger or value fetcher.
    SpadesConditionLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<IValueFetcher> contextValueFetcher);

    // Every registered type name, generic and the game's, for tools.
    std::set<std::string> GetSupportedTypes() const;
};

}  // namespace Tarnwick::Conditions
