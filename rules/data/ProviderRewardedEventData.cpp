/*
 * Both files convert into one map, rewards first, and loadedData stays untouched until both were
 * tried.
 */
#include "rules/data/ProviderRewardedEventData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderRewardedEventData::LoadAsync() {
    return TableLoading::ReadSharedMap<RewardedEventData>(fileNames, &CSVConverter::ToRewardedEventData, loadedData);
}

}  // namespace Tarnwick
