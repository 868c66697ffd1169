/*
 * Ties the custom deck row class to its table: the base is instantiated for that class, and
 * LoadAsync reads the files listed here.
 */
#pragma once

#include <string>
#include <vector>

#include "rules/data/CustomDeckData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The scripted decks.
class ProviderCustomDeckData final : public TableProvider<CustomDeckData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/CustomDecks - Simple",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
