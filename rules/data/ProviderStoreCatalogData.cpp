/*
 * Reads the catalog definitions through the shared-map reader; a failed file is reported after the
 * map is filed.
 */
#include "rules/data/ProviderStoreCatalogData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderStoreCatalogData::LoadAsync() {
    return TableLoading::ReadSharedMap<StoreCatalogData>(storeCatalogFileNames, &CSVConverter::ToStoreCatalogData, loadedData);
}

}  // namespace Tarnwick
