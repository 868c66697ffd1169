/*
 * Reads its one file through the typed-record reader, where a single bad row keeps the whole table
 * out.
 */
#include "rules/data/ProviderOfflineLeagueBotAestheticsData.h"

namespace Tarnwick {

Runtime::Task<> ProviderOfflineLeagueBotAestheticsData::LoadAsync() {
    return TableLoading::ReadTypedRecords<OfflineLeagueBotAestheticsDefinition>(std::string(FileName), loadedData);
}

}  // namespace Tarnwick
