/*
 * A plan file that fails is left out and reported at the end; the others' rows are still filed.
 */
#include "rules/data/ProviderOnTheRailsData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderOnTheRailsData::LoadAsync() {
    return TableLoading::ReadSharedMap<OnTheRailsData>(fileNames, &CSVConverter::ToOnTheRailsData, loadedData);
}

}  // namespace Tarnwick
