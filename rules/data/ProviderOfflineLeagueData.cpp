/*
 * List order matters: the tier and cap files convert into a map that already holds the league
 * rows.
 */
#include "rules/data/ProviderOfflineLeagueData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderOfflineLeagueData::LoadAsync() {
    return TableLoading::ReadSharedMap<OfflineLeagueData>(fileNames, &CSVConverter::ToOfflineLeagueData, loadedData);
}

}  // namespace Tarnwick
