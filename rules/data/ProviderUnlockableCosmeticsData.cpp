/*
 * Loads the cosmetics table from its single file, with the row type alone choosing the parsing.
 */
#include "rules/data/ProviderUnlockableCosmeticsData.h"

namespace Tarnwick {

Runtime::Task<> ProviderUnlockableCosmeticsData::LoadAsync() {
    return TableLoading::ReadTypedRecords<Spades::GameCosmetics::UnlockableCosmeticsParameters>(std::string(FileName), loadedData);
}

}  // namespace Tarnwick
