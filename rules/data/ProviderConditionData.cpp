/*
 * Passes the condition files to the row-list reader in list order, which decides overrides.
 */
#include "rules/data/ProviderConditionData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderConditionData::LoadAsync() {
    return TableLoading::ReadRowList(fileNames, &CSVConverter::ToConditionData, loadedData);
}

}  // namespace Tarnwick
