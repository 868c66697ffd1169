/*
 * Costs and products convert in turn into one map, so the second file can complete the first's
 * rows.
 */
#include "rules/data/ProviderStoreItemData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderStoreItemData::LoadAsync() {
    return TableLoading::ReadSharedMap<StoreItemData>(storeItemFileNames, &CSVConverter::ToStoreItemData, loadedData);
}

}  // namespace Tarnwick
