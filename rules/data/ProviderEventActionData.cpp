/*
 * Loads event actions by giving the shared-map reader the file list, converter and loadedData.
 */
#include "rules/data/ProviderEventActionData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderEventActionData::LoadAsync() {
    return TableLoading::ReadSharedMap<EventActionData>(fileNames, &CSVConverter::ToEventActionData, loadedData);
}

}  // namespace Tarnwick
