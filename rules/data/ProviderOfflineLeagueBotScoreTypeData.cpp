/*
 * Even with a single file it uses the shared-map reader, which files its rows before it throws any
 * failure.
 */
#include "rules/data/ProviderOfflineLeagueBotScoreTypeData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderOfflineLeagueBotScoreTypeData::LoadAsync() {
    return TableLoading::ReadSharedMap<OfflineLeagueBotScoreTypeData>(fileNames, &CSVConverter::ToOfflineLeagueBotScoreTypeData, loadedData);
}

}  // namespace Tarnwick
