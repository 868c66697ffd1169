/*
 * Loads the custom deck table through the shared-map reader, with loadedData as the destination.
 */
#include "rules/data/ProviderCustomDeckData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderCustomDeckData::LoadAsync() {
    return TableLoading::ReadSharedMap<CustomDeckData>(fileNames, &CSVConverter::ToCustomDeckData, loadedData);
}

}  // namespace Tarnwick
