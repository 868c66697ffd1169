/*
 * Each group file converts into a copy of the rows so far, so a broken one changes nothing.
 */
#include "rules/data/ProviderGroupedContentData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderGroupedContentData::LoadAsync() {
    return TableLoading::ReadSharedMap<GroupedContentData>(fileNames, &CSVConverter::ToGroupedContentData, loadedData);
}

}  // namespace Tarnwick
