/*
 * Fills the trigger table by converting the rows of its listed files into loadedData.
 */
#include "rules/data/ProviderTriggerData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderTriggerData::LoadAsync() {
    return TableLoading::ReadRowList(fileNames, &CSVConverter::ToTriggerData, loadedData);
}

}  // namespace Tarnwick
