/*
 * The reading task holds its own path list and a share of loadedData, so both outlast its
 * suspensions.
 */
#include "rules/data/ProviderProgressTrackData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderProgressTrackData::LoadAsync() {
    return TableLoading::ReadSharedMap<ProgressTrackData>(fileNames, &CSVConverter::ToProgressTrackData, loadedData);
}

}  // namespace Tarnwick
