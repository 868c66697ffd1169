/*
 * Loads the weighted content table by passing its files, in listed order, through one row
 * converter.
 */
#include "rules/data/ProviderWeightedContentData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderWeightedContentData::LoadAsync() {
    return TableLoading::ReadSharedMap<WeightedContentData>(fileNames, &CSVConverter::ToWeightedContentData, loadedData);
}

}  // namespace Tarnwick
