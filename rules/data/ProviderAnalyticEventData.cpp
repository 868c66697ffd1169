/*
 * Hands the event files, their converter and loadedData to the shared-map reader and returns its
 * task.
 */
#include "rules/data/ProviderAnalyticEventData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderAnalyticEventData::LoadAsync() {
    return TableLoading::ReadSharedMap<AnalyticEventData>(fileNames, &CSVConverter::ToAnalyticEventData, loadedData);
}

}  // namespace Tarnwick
