#pragma once

#include "engine/ai/ContextValueFetcher.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick::Conditions {

// The condition library the game registers as IConditionLibrary: the generic types, and the game's own
// ones added to the inherited map after the base constructor (none of them reuses a generic name).
// The game's vocabulary, its "Inventory" type among it, comes with the subsystems those types read;
// until then this library answers the generic types alone.
class SpadesConditionLibrary : public GenericConditionLibrary {
public:
    // Takes the logger and the value fetcher from the service locator, which fails for a missing one.
    // "Card" conditions measure the computer players' move contexts through the engine's fetcher.
    SpadesConditionLibrary()
        : GenericConditionLibrary(GameSystems::Get<IDebug>(), GameSystems::Get<IValueFetcher>(),
                                  [](std::shared_ptr<IDebug> debug) -> std::shared_ptr<IValueFetcher> {
                                      return std::make_shared<Spades::ContextValueFetcher>(std::move(debug));
                                  }) {}
};

}  // namespace Tarnwick::Conditions
